/*
 * Keeps settings as strings by key in a QSettings store; a key with nothing stored reads as the
 * caller's fallback.
 */
#include "platform/qt/QtSettings.h"

namespace platform::qt {

QtSettings::QtSettings() : settings_(QStringLiteral("Tessamark"), QStringLiteral("Tessamark")) {}

std::string QtSettings::Value(const std::string& key, const std::string& fallback) const
{
    const QVariant value = settings_.value(QString::fromStdString(key));
    return value.isValid() ? value.toString().toStdString() : fallback;
}

void QtSettings::SetValue(const std::string& key, const std::string& value)
{
    settings_.setValue(QString::fromStdString(key), QString::fromStdString(value));
}

} // namespace platform::qt
