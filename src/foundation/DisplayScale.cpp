/*
 * Works out one scale factor from the X display's size and hands it to Qt through the environment,
 * before the application object exists.
 */
#include "foundation/DisplayScale.h"

#include "foundation/ScreenLayout.h"

#include <QByteArray>

#include <algorithm>

double displayScaleFactor(QSize display)
{
    // For 1920 × 1080 the ratios are 1.875 and 1.40625, and the smaller one is taken. A display
    // under 1024 × 768 gives a ratio below 1, which is raised to 1.
    return std::max(1.0, std::min(static_cast<double>(display.width()) / kScreenWidth,
                                  static_cast<double>(display.height()) / kScreenHeight));
}

DisplayScaling ScaleToTheDisplay()
{
    constexpr const char* kFactorVariable = "QT_SCALE_FACTOR";
    DisplayScaling scaling;
    // A factor already in the environment stands, and X is not asked.
    if (qEnvironmentVariableIsSet(kFactorVariable))
        return scaling;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return scaling; // no X display: tests offscreen
    scaling.connection = std::make_unique<XDisplayConnection>();
    const std::optional<QSize> display = scaling.connection->screenSize();
    if (!display)
        return scaling;
    const double factor = displayScaleFactor(*display);
    // At exactly 1 nothing is set, so factorSet stays false and main leaves the variable alone.
    if (factor != 1.0)
        scaling.factorSet = qputenv(kFactorVariable, QByteArray::number(factor, 'g', 12));
    return scaling;
}
