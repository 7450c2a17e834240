/*
 * Builds the level catalogue once and hands out that single copy. Levels are numbered from 1,
 * first the offered levels, then the kept names. Each named slot gets its name, is marked timed
 * and gets its practice-button setting: false for offered levels, left unset for kept names. Slot
 * 0 and every slot after the last name stay empty.
 */
#include "drill/Levels.h"

namespace {
// Names of levels after the offered ones, kept as the catalogue has always
// had them: levels 11 and 20 end in a half-width "1".
const char16_t* const kKeptLevelNames[] = {
    u"レベル２－２", u"レベル３練習", u"レベル３－１", u"レベル３－２", u"レベル４練習", u"レベル４－1",
    u"レベル４－２", u"レベル５練習", u"レベル５－１", u"レベル５－２", u"レベル６練習", u"レベル６－１",
    u"レベル６－２", u"レベル７練習", u"レベル７－1", u"レベル７－２", u"レベル８練習", u"レベル８－１",
    u"レベル８－２",
};

LevelCatalogue makeLevelCatalogue()
{
    LevelCatalogue catalogue;
    int level = 0;
    const auto name = [&](const char16_t* text, std::optional<bool> practiceButtonShown) {
        // The counter is raised before the write, so the first name lands in slot 1. With 5
        // offered levels and 19 kept names, the last slot written is 24, which kLevelSlots must
        // exceed.
        ++level;
        catalogue.names[level] = QString::fromUtf16(text);
        catalogue.timed[level] = true;
        catalogue.practiceButtonShown[level] = practiceButtonShown;
    };
    for (const OfferedLevel& offered : kOfferedLevels)
        name(offered.name, false);
    for (const char16_t* kept : kKeptLevelNames)
        name(kept, std::nullopt);
    return catalogue;
}
} // namespace

QString shownSign(Operation operation)
{
    return operation == Operation::Addition ? QStringLiteral("＋") : QStringLiteral("－");
}

const LevelCatalogue& levelCatalogue()
{
    // A function-local static, so the catalogue is built on the first call and shared by every
    // later call.
    static const LevelCatalogue catalogue = makeLevelCatalogue();
    return catalogue;
}
