/*
 * Loads the sound and printing module by file name, looking for it in the program's own library
 * search folders, and hands out the adapters that its two entry points make. startLoading may
 * begin the load on a thread of its own through std::async; loaded() then takes that result once,
 * or loads right there when no load was started, and keeps it in loaded_. soundPlayer and printing
 * each make their adapter on first call and keep it, and ModuleSoundPlayer and ModulePrinting pass
 * calls to them, turning a missing module into the text of loadError.
 */
#include "platform/DeviceModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QtGlobal>

#include <vector>

namespace {
// Where the dynamic linker looks for the program's libraries: its run path
// among them. Searched here rather than by dlopen itself, which searches the
// run path of its caller, and that caller is not the program when a sanitizer
// stands between them.
std::vector<std::string> programSearchFolders()
{
    // dlopen with no name gives the program itself; asking for the size first fills only dls_size
    // and dls_cnt, which the buffer needs.
    void* program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size;
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0)
        return {};
    std::vector<char> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info) != 0)
        return {};
    std::vector<std::string> folders;
    for (unsigned int i = 0; i < info->dls_cnt; ++i)
        folders.emplace_back(info->dls_serpath[i].dls_name);
    return folders;
}

std::string foundModulePath(const std::string& fileName)
{
    // The first readable file wins, in the dynamic linker's own search order.
    for (const std::string& folder : programSearchFolders())
        if (const std::string path = folder + '/' + fileName; access(path.c_str(), R_OK) == 0)
            return path;
    return fileName; // dlopen says why it is not there
}
} // namespace

DeviceModule::~DeviceModule()
{
    if (loading_.valid())
        loading_.wait();
}

DeviceModule::Loaded DeviceModule::load(const std::string& fileName)
{
    // RTLD_NOW resolves every symbol now, so a missing library shows up here, on the loading
    // thread, and not at the first sound.
    void* handle = dlopen(foundModulePath(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    Loaded loaded;
    if (handle) {
        loaded.createSoundPlayer = reinterpret_cast<CreateSoundPlayerFunction>(dlsym(handle, "minamoCreateSoundPlayer"));
        loaded.createPrinting = reinterpret_cast<CreatePrintingFunction>(dlsym(handle, "minamoCreatePrinting"));
    }
    // The module stays loaded to the end: the adapters it made live in it.
    if (!loaded.createSoundPlayer || !loaded.createPrinting) {
        // dlerror holds the text of the last failed dlopen or dlsym, or null when none failed.
        const char* why = dlerror();
        loaded.error = why ? why : "no entry points";
        qWarning("%s cannot be loaded: %s", fileName.c_str(), loaded.error.c_str());
    }
    return loaded;
}

void DeviceModule::startLoading()
{
    // At most one load starts: once loaded() has taken the result, loaded_ is set and this does
    // nothing.
    if (!loaded_ && !loading_.valid())
        loading_ = std::async(std::launch::async, &DeviceModule::load, fileName_);
}

const DeviceModule::Loaded& DeviceModule::loaded()
{
    // A future's get() may run only once, so its result is kept in loaded_ for every later call.
    if (!loaded_)
        loaded_ = loading_.valid() ? loading_.get() : load(fileName_);
    return *loaded_;
}

QString DeviceModule::loadError()
{
    const std::string& error = loaded().error;
    if (error.empty())
        return {};
    return QStringLiteral("音と印刷の部品 %1 が読み込めません: %2")
        .arg(QString::fromStdString(fileName_), QString::fromLocal8Bit(error));
}

SoundPlayer* DeviceModule::soundPlayer()
{
    // A missing function leaves sound_ empty, and every call then returns null.
    if (!sound_ && loaded().createSoundPlayer)
        sound_.reset(loaded().createSoundPlayer());
    return sound_.get();
}

Printing* DeviceModule::printing()
{
    if (!printing_ && loaded().createPrinting)
        printing_.reset(loaded().createPrinting());
    return printing_.get();
}

SoundPlayResult ModuleSoundPlayer::playToEnd(const QString& wavPath)
{
    if (SoundPlayer* player = module_.soundPlayer())
        return player->playToEnd(wavPath);
    return {false, module_.loadError()};
}

QString ModulePrinting::defaultPrinterName()
{
    Printing* printing = module_.printing();
    // Without the module the printer name is empty, not an error text.
    return printing ? printing->defaultPrinterName() : QString();
}

QString ModulePrinting::printOnDefaultPrinter(const PrintDocument& document)
{
    Printing* printing = module_.printing();
    return printing ? printing->printOnDefaultPrinter(document) : module_.loadError();
}

QString ModulePrinting::writePdf(const PrintDocument& document, const QString& path)
{
    Printing* printing = module_.printing();
    return printing ? printing->writePdf(document, path) : module_.loadError();
}
