#include "SaveFile.h"

#include "ExchangeError.h"
#include "ExchangeTypes.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

struct Tr
{
    Q_DECLARE_TR_FUNCTIONS(SaveFile)
};

} // namespace

void SaveBytes(const QString &Path, const QByteArray &Bytes)
{
    // Why, in the system's words: shown as it is, and also the English reason (see TFileFault).
    const auto cannotWrite = [&](const QString &why) {
        throw EExchangeError(
            Tr::tr("不能写入文件“%1”：%2").arg(QDir::toNativeSeparators(Path), why),
            { TFileFault::File, Path, why.toStdString() });
    };
    // A save file replaces its target with a plain file: a pipe or a device (/dev/full) in its
    // place would be gone and the bytes never reach it, yet the save would report success.
    const QFileInfo target(Path);
    if (target.exists() && !target.isFile() && !target.isDir())
        throw EExchangeError(
            Tr::tr("不能写入文件“%1”：这不是普通文件").arg(QDir::toNativeSeparators(Path)),
            { TFileFault::File, Path, "not a plain file" });
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly))
        cannotWrite(file.errorString());
    if (file.write(Bytes) != Bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        cannotWrite(why);
    }
    if (!file.commit())
        cannotWrite(file.errorString());
}

void SaveFile(const QString &Path, const std::function<void(QIODevice &)> &Write)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        try {
            Write(buffer);
        } catch (const EExchangeError &e) {
            throw EExchangeError(
                Tr::tr("不能生成文件“%1”：%2").arg(QDir::toNativeSeparators(Path), e.message()));
        }
    }
    SaveBytes(Path, bytes);
}

QStringList SaveIntoFolder(const QString &Folder, const QList<QPair<QString, QByteArray>> &Files)
{
    QDir dir(Folder);
    if (!dir.exists() && !QDir().mkpath(Folder))
        throw EExchangeError(Tr::tr("不能建立文件夹“%1”").arg(QDir::toNativeSeparators(Folder)),
            { TFileFault::Folder, Folder, {} });
    QStringList written;
    QStringList created;
    try {
        for (const auto &[name, bytes] : Files) {
            const QString path = dir.filePath(name);
            const bool existed = QFileInfo::exists(path);
            SaveBytes(path, bytes);
            written << path;
            if (!existed)
                created << path;
        }
    } catch (...) {
        for (const QString &path : std::as_const(created))
            QFile::remove(path);
        throw;
    }
    return written;
}

QString LayoutFileName(const TLayoutSheet &Layout, int LargestNumber, const QString &Suffix)
{
    const int digits = int(QString::number(std::max(LargestNumber, 1)).size());
    return LayoutFileNamePattern().arg(Layout.Number, digits, 10, QChar(u'0')) + Suffix;
}

QString LayoutFileNamePattern()
{
    return Tr::tr("切割%1");
}

QList<QPair<QString, QByteArray>> LayoutFiles(const std::vector<TLayoutSheet> &Layouts,
    const QString &Suffix, const std::function<QByteArray(const TLayoutSheet &)> &Render)
{
    int largest = 0;
    for (const TLayoutSheet &l : Layouts)
        largest = std::max(largest, l.Number);
    QList<QPair<QString, QByteArray>> files;
    for (const TLayoutSheet &l : Layouts)
        files.append({ LayoutFileName(l, largest, Suffix), Render(l) });
    return files;
}
