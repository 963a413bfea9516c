// A folder of layout drawings: every drawing the program writes carries the signature of its own
// bytes; after an export the drawings an earlier export left are found, those the program wrote
// and nobody changed can be removed, and nothing else is ever touched.
#include "DxfWriter.h"
#include "ExchangeTypes.h"
#include "LayoutFolder.h"
#include "SaveFile.h"
#include "SvgWriter.h"

#include <QDir>
#include <QFile>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

TLayoutSheet layout(int Number)
{
    TLayoutSheet l;
    l.Number = Number;
    l.SheetName = u"柜体板"_s;
    l.SheetLength = 2440;
    l.SheetWidth = 1220;
    l.SheetCount = 1;
    l.Parts = { { u"侧板"_s, 0, 0, 0, 720, 560 } };
    return l;
}

std::vector<TLayoutSheet> layouts(int Count)
{
    std::vector<TLayoutSheet> out;
    for (int n = 1; n <= Count; ++n)
        out.push_back(layout(n));
    return out;
}

void writeFile(const QString &Path, const QByteArray &Bytes)
{
    QFile f(Path);
    if (!f.open(QIODevice::WriteOnly) || f.write(Bytes) != Bytes.size())
        qFatal("cannot write %s", qPrintable(Path));
}

QByteArray readFile(const QString &Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestLayoutFolder : public QObject
{
    Q_OBJECT
private slots:
    // A drawing as written is signed; any change to it (a byte, the line ends, the signature
    // itself) or a file the program did not make is not. The signature keeps the file readable.
    void signature_holdsOnlyForTheBytesAsWritten_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("dxf") << u"dxf"_s;
        QTest::newRow("svg") << u"svg"_s;
    }
    void signature_holdsOnlyForTheBytesAsWritten()
    {
        QFETCH(QString, suffix);
        const QByteArray drawing
            = suffix == u"dxf"_s ? DxfDrawing(layout(1)) : SvgDrawing(layout(1));
        QVERIFY(IsSignedDrawing(drawing));
        if (suffix == u"svg"_s) {
            QVERIFY(drawing.startsWith("<?xml")); // the declaration stays first
            QVERIFY(QSvgRenderer(drawing).isValid());
        } else {
            QVERIFY(drawing.startsWith("999\n"));
            QVERIFY(drawing.contains("\nENTITIES\n"));
        }

        QByteArray oneByte = drawing;
        const qsizetype at = oneByte.lastIndexOf("720");
        QVERIFY(at > 0);
        oneByte[at] = '8';
        QVERIFY(!IsSignedDrawing(oneByte));
        QByteArray crlf = drawing;
        crlf.replace("\n", "\r\n");
        QVERIFY(!IsSignedDrawing(crlf));
        QVERIFY(!IsSignedDrawing(drawing + "\n"));
        QByteArray otherHash = drawing;
        const qsizetype mark = otherHash.indexOf("sha256 ") + 7;
        otherHash[mark] = otherHash[mark] == 'a' ? 'b' : 'a';
        QVERIFY(!IsSignedDrawing(otherHash));
        // Signed again by hand: still recognised only for the content it signs.
        QVERIFY(IsSignedDrawing(SignDrawing("anything\n", suffix)));
        QVERIFY(!IsSignedDrawing("anything\n"));
        QVERIFY(!IsSignedDrawing(QByteArray()));
    }

    // An export of eight layouts into a folder where one of twelve was made: 切割01 .. 切割12
    // are left over (the earlier export's, signed); a file of that naming the program did not
    // write (or that was edited since) is left over but not ours; other names, the other kind
    // of drawing, folders and links are no concern or never ours.
    void leftovers_areTheEarlierExportsFilesOnly()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        SaveIntoFolder(folder, DxfFiles(layouts(12)));
        SaveIntoFolder(folder, SvgFiles(layouts(12)));
        writeFile(folder + u"/切割13.dxf"_s, "0\nSECTION\n"); // the user's own
        QByteArray edited = readFile(folder + u"/切割12.dxf"_s);
        edited.append("999\nchanged in CAD\n");
        writeFile(folder + u"/切割12.dxf"_s, edited);
        writeFile(folder + u"/cabinet.dxf"_s, DxfDrawing(layout(1))); // renamed by the user
        QVERIFY(QDir(folder).mkdir(u"切割20.dxf"_s));
        QVERIFY(QFile::link(folder + u"/切割01.dxf"_s, folder + u"/切割14.DXF"_s));

        const QStringList written = SaveIntoFolder(folder, DxfFiles(layouts(8)));
        QCOMPARE(written.size(), 8);
        const TLeftoverDrawings left = LeftoverDrawings(folder, written, u"dxf"_s);
        QStringList ours;
        for (const char *n : { "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11" })
            ours << u"切割%1.dxf"_s.arg(QLatin1StringView(n));
        QCOMPARE(left.Ours, ours);
        QCOMPARE(left.Others, QStringList({ u"切割12.dxf"_s, u"切割13.dxf"_s, u"切割14.DXF"_s }));

        // Nothing left over after an export that replaced every drawing of its kind.
        QVERIFY(LeftoverDrawings(folder, written, u"svg"_s).Ours.size() == 12);
        const QStringList again = SaveIntoFolder(folder, SvgFiles(layouts(12)));
        QVERIFY(LeftoverDrawings(folder, again, u"svg"_s).isEmpty());
        QVERIFY(LeftoverDrawings(dir.filePath(u"missing"_s), {}, u"dxf"_s).isEmpty());
    }

    // Removal takes only drawings that are still signed when removed: one changed after it was
    // found stays, as does everything that was never ours.
    void removal_takesOnlyUnchangedDrawingsOfThisProgram()
    {
        QTemporaryDir dir;
        const QString folder = dir.path();
        SaveIntoFolder(folder, DxfFiles(layouts(12)));
        writeFile(folder + u"/切割13.dxf"_s, "mine");
        const QStringList written = SaveIntoFolder(folder, DxfFiles(layouts(3)));
        const TLeftoverDrawings left = LeftoverDrawings(folder, written, u"dxf"_s);
        QCOMPARE(left.Ours.size(), 12);
        QCOMPARE(left.Others, QStringList { u"切割13.dxf"_s });

        writeFile(folder + u"/切割05.dxf"_s, readFile(folder + u"/切割05.dxf"_s) + "x");
        const QStringList stay = RemoveSignedDrawings(folder, left.Ours + left.Others);
        QCOMPARE(stay, QStringList({ u"切割05.dxf"_s, u"切割13.dxf"_s }));
        QStringList remaining = QDir(folder).entryList(QDir::Files, QDir::Name);
        QCOMPARE(remaining,
            QStringList({ u"切割05.dxf"_s, u"切割1.dxf"_s, u"切割13.dxf"_s, u"切割2.dxf"_s,
                u"切割3.dxf"_s }));
        QCOMPARE(readFile(folder + u"/切割13.dxf"_s), "mine"_ba);
    }
};

QTEST_MAIN(TestLayoutFolder)
#include "tst_layoutfolder.moc"
