#include "platform/qt/QtFileWriter.h"

#include "platform/Failure.h"

#include <QFile>
#include <QSaveFile>

namespace platform::qt {

void QtFileWriter::WriteFile(const std::string& path, const std::string& bytes)
{
    QSaveFile file(QFile::decodeName(QByteArray::fromStdString(path)));
    if (!file.open(QIODevice::WriteOnly))
        throw Failure(file.errorString().toStdString());
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) || !file.commit())
        throw Failure(file.errorString().toStdString());
}

} // namespace platform::qt
