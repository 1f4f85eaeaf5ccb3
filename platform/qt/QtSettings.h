#pragma once
// The settings over QSettings: the user's configuration file
// (~/.config/Tessamark/Tessamark.conf on Linux).

#include "platform/Settings.h"

#include <QSettings>

namespace platform::qt {

class QtSettings final : public platform::Settings {
public:
    QtSettings();
    std::string Value(const std::string& key, const std::string& fallback) const override;
    void SetValue(const std::string& key, const std::string& value) override;

private:
    QSettings settings_;
};

} // namespace platform::qt
