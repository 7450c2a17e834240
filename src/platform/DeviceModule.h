#pragma once
// The sound and printing adapters live in a module of their own,
// libminamo-drill-devices.so, loaded once the first screen is up: the
// libraries they pull in (Qt Multimedia with the sound server's client and
// codecs, CUPS with Kerberos and TLS) cost a third of the time to the first
// window. The program finds the module through its run path.

#include "platform/Printing.h"
#include "platform/SoundPlayer.h"

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

inline constexpr char kDeviceModuleFileName[] = "libminamo-drill-devices.so";

// What the module makes; each function owns nothing it returns.
extern "C" {
using CreateSoundPlayerFunction = SoundPlayer* (*)();
using CreatePrintingFunction = Printing* (*)();
}

class DeviceModule {
public:
    explicit DeviceModule(std::string fileName = kDeviceModuleFileName) : fileName_(std::move(fileName)) {}
    ~DeviceModule();
    // Loads the module on a thread of its own; the first sound or print
    // waits for it. Without this call, the first sound or print loads it.
    void startLoading();
    // The module's adapters, made on first use; nothing when the module
    // cannot be loaded, and loadError() says why (as the load did on the
    // standard error).
    SoundPlayer* soundPlayer();
    Printing* printing();
    QString loadError();

private:
    struct Loaded {
        CreateSoundPlayerFunction createSoundPlayer = nullptr;
        CreatePrintingFunction createPrinting = nullptr;
        std::string error; // empty when both functions were found
    };
    static Loaded load(const std::string& fileName);
    const Loaded& loaded();

    const std::string fileName_;
    std::future<Loaded> loading_;
    std::optional<Loaded> loaded_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<Printing> printing_;
};

// The context's sound player and printing: the module's, or a failure that
// says the module is missing.
class ModuleSoundPlayer final : public SoundPlayer {
public:
    explicit ModuleSoundPlayer(DeviceModule& module) : module_(module) {}
    SoundPlayResult playToEnd(const QString& wavPath) override;

private:
    DeviceModule& module_;
};

class ModulePrinting final : public Printing {
public:
    explicit ModulePrinting(DeviceModule& module) : module_(module) {}
    QString defaultPrinterName() override;
    QString printOnDefaultPrinter(const PrintDocument& document) override;
    QString writePdf(const PrintDocument& document, const QString& path) override;

private:
    DeviceModule& module_;
};
