#include "LayoutFolder.h"

#include "SaveFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr char Mark[] = "PNX layout drawing sha256 ";
constexpr int HexLength = 64;
// Drawings are far smaller; a larger file of such a name is not read, and never removed.
constexpr qint64 MaxDrawingSize = qint64(256) << 20;

QByteArray digest(const QByteArray &Bytes)
{
    return QCryptographicHash::hash(Bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray dxfLine(const QByteArray &Hex)
{
    return "999\n" + QByteArray(Mark) + Hex + '\n';
}

QByteArray svgLine(const QByteArray &Hex)
{
    return "<!-- " + QByteArray(Mark) + Hex + " -->\n";
}

// The hex digits after Prefix at the start of Rest, when there are HexLength of them.
QByteArray hexAfter(const QByteArray &Rest, const QByteArray &Prefix)
{
    if (!Rest.startsWith(Prefix))
        return {};
    const QByteArray hex = Rest.mid(Prefix.size(), HexLength);
    if (hex.size() != HexLength || !std::all_of(hex.begin(), hex.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        }))
        return {};
    return hex;
}

bool isSignedFile(const QFileInfo &Info)
{
    if (!Info.isFile() || Info.isSymLink() || Info.size() > MaxDrawingSize)
        return false;
    QFile file(Info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return IsSignedDrawing(file.read(MaxDrawingSize + 1));
}

} // namespace

QByteArray SignDrawing(const QByteArray &Drawing, const QString &Suffix)
{
    const QByteArray hex = digest(Drawing);
    if (Suffix.compare(u"svg"_s, Qt::CaseInsensitive) == 0) {
        // After the XML declaration, which must come first.
        const qsizetype at = Drawing.startsWith("<?xml") ? Drawing.indexOf('\n') + 1 : 0;
        return Drawing.left(at) + svgLine(hex) + Drawing.mid(at);
    }
    return dxfLine(hex) + Drawing;
}

bool IsSignedDrawing(const QByteArray &Bytes)
{
    const qsizetype firstLine = Bytes.indexOf('\n');
    for (const qsizetype at : { qsizetype(0), firstLine + 1 }) {
        if (at < 0 || (at > 0 && firstLine < 0))
            continue;
        const QByteArray rest = Bytes.mid(at);
        for (const bool svg : { false, true }) {
            const QByteArray prefix = svg ? QByteArray("<!-- ") + Mark : QByteArray("999\n") + Mark;
            const QByteArray hex = hexAfter(rest, prefix);
            if (hex.isEmpty())
                continue;
            const QByteArray line = svg ? svgLine(hex) : dxfLine(hex);
            if (!rest.startsWith(line))
                continue;
            if (digest(Bytes.left(at) + rest.mid(line.size())) == hex)
                return true;
        }
    }
    return false;
}

TLeftoverDrawings LeftoverDrawings(
    const QString &Folder, const QStringList &Written, const QString &Suffix)
{
    // The names LayoutFileName gives, in Chinese and in the language in use.
    QStringList patterns;
    for (const QString &name : { u"切割%1"_s, LayoutFileNamePattern() }) {
        const QStringList around = name.split(u"%1"_s);
        if (around.size() != 2)
            continue;
        patterns << QRegularExpression::escape(around[0]) + u"(\\d+)"_s
                + QRegularExpression::escape(around[1]);
    }
    patterns.removeDuplicates();
    const QRegularExpression named(
        u"^(?:%1)\\.%2$"_s.arg(patterns.join(u'|'), QRegularExpression::escape(Suffix)),
        QRegularExpression::CaseInsensitiveOption);

    QSet<QString> written;
    for (const QString &path : Written)
        written.insert(QFileInfo(path).fileName());

    struct TFound
    {
        qint64 Number;
        QString Name;
        bool Ours;
    };
    QList<TFound> found;
    const QFileInfoList entries
        = QDir(Folder).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        const QRegularExpressionMatch m = named.match(info.fileName());
        if (!m.hasMatch() || written.contains(info.fileName()))
            continue;
        qint64 number = 0;
        for (int g = 1; g <= m.lastCapturedIndex(); ++g)
            if (m.hasCaptured(g))
                number = m.captured(g).left(18).toLongLong();
        found.append({ number, info.fileName(), isSignedFile(info) });
    }
    std::sort(found.begin(), found.end(), [](const TFound &a, const TFound &b) {
        return a.Number != b.Number ? a.Number < b.Number : a.Name < b.Name;
    });
    TLeftoverDrawings out;
    for (const TFound &f : std::as_const(found))
        (f.Ours ? out.Ours : out.Others) << f.Name;
    return out;
}

QStringList RemoveSignedDrawings(const QString &Folder, const QStringList &Names)
{
    QStringList stay;
    const QDir dir(Folder);
    for (const QString &name : Names) {
        // Looked at again now: the file may have changed since it was found.
        const QFileInfo info(dir.filePath(name));
        if (!isSignedFile(info) || !QFile::remove(info.filePath()))
            stay << name;
    }
    return stay;
}
