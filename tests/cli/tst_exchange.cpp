// pnxcut's file outputs and --convert, run as a user runs the program: layout drawings into
// folders, the layouts' parts as CSV, labels as PDF, and part lists from spreadsheets turned into
// part records, with the importer's messages for bad rows.

#include "JobFile.h"
#include "TableWriter.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

struct TRun
{
    int Code = -1;
    QString Out;
    QString Err;
};

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray gbk(const QString &text)
{
    QStringEncoder e("GB18030");
    return e(text);
}

const QByteArray Job = "sheet 2440 1220 4 100 柜体板\n"
                       "part 720 560 3 左侧板\n"
                       "part 564 320 5 顶板\n"
                       "part 2000 1000 2 大板\n";

} // namespace

class TestCliExchange : public QObject
{
    Q_OBJECT

    QTemporaryDir FDir;

    TRun pnxcut(const QStringList &args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(u"DISPLAY"_s);
        env.remove(u"QT_QPA_PLATFORM"_s);
        // The user's label settings stay out of the test: defaults (A4, 3 x 8).
        env.insert(u"XDG_CONFIG_HOME"_s, FDir.filePath(u"config"_s));
        p.setProcessEnvironment(env);
        p.start(QString::fromUtf8(PNXCUT_PATH), args);
        TRun r;
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.Code = p.exitCode();
        r.Out = QString::fromUtf8(p.readAllStandardOutput());
        r.Err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private slots:
    void convert_printsThePartRecordsOfAnyPartList()
    {
        // The door is held to its grain: the job must keep it so.
        const QList<TPartRow> parts = { { u"左侧板"_s, 720, 560, 2 },
            { u"门板 (左)"_s, 716, 397, 1, true }, { {}, 396, 178, 4 } };
        const QString expected
            = u"part 720 560 2 左侧板\npart 716 397 1 门板 (左)\ngrain 1\npart 396 178 4\n"_s;
        const QString csv = FDir.filePath(u"parts.csv"_s);
        writeAll(csv,
            gbk(u"名称,长度,宽度,数量,纹理\r\n左侧板,720,560,2,无\r\n门板 (左),716,397,1,顺纹\r\n,"
                u"396,178,4,\r\n"_s));
        QBuffer xlsx;
        xlsx.open(QIODevice::WriteOnly);
        WriteXlsx(xlsx, { PartListTable(parts) });
        const QString book = FDir.filePath(u"parts.xlsx"_s);
        writeAll(book, xlsx.data());
        const QString tabs = FDir.filePath(u"parts.txt"_s);
        writeAll(tabs, u"Name\tLength\tWidth\tQty\nSide\t720\t560\t2\n"_s.toUtf8());

        for (const QString &file : { csv, book }) {
            const TRun r = pnxcut({ u"--convert"_s, file });
            QCOMPARE(r.Code, 0);
            QCOMPARE(r.Out, expected);
        }
        const TRun r = pnxcut({ u"--convert"_s, tabs });
        QCOMPARE(r.Out, u"part 720 560 2 Side\n"_s);

        // The records are a job's part lines.
        const cli::ParseOutcome job
            = cli::ParseJob(QString(u"sheet 2440 1220 4 100 S\n"_s + expected).toStdString());
        QVERIFY(job.Parsed);
        QCOMPARE(int(job.Parsed->Parts.size()), 3);
        QCOMPARE(job.Parsed->Parts[1].Name, std::string("门板 (左)"));
        QVERIFY(job.Parsed->Parts[1].Grain);
        QVERIFY(!job.Parsed->Parts[0].Grain && !job.Parsed->Parts[2].Grain);
    }

    void convert_badRowsAndFiles_exitCode2_nothingOnStdout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("bad rows")
            << gbk(u"名称,长度,宽度,数量\n侧板,720mm,560,2\n顶板,\"1,220\",560,1\n背板,764,716,-1\n"_s)
            << u"bad.csv"_s
            << QStringList { u"第2行 长度（B列）：“720mm”带有单位“mm”，请只填数字（单位是毫米）"_s,
                   u"第3行 长度（B列）：“1,220”含有千位分隔符，请只填数字，不要分隔符"_s,
                   u"第4行 数量（D列）：“-1”必须大于0"_s };
        QTest::newRow("no width column")
            << QByteArray("name,length\nA,1\n") << u"narrow.csv"_s
            << QStringList {
                   u"宽度：没有找到“宽度”列：表头应写“宽度”，或者选择文件中的哪一列是宽度"_s
               };
        QTest::newRow("binary renamed")
            << QByteArray("\x00\x01\x02\x03\x04garbage\x00", 13) << u"bin.csv"_s
            << QStringList {
                   u"这不是文本文件（其中有文本文件不会有的控制字节）：请选择CSV、文本或Excel(.xlsx)文件。"_s
               };
        QTest::newRow("damaged workbook")
            << QByteArray("PK\x03\x04\x14\x00\x00\x00", 8) << u"parts.xlsx"_s
            << QStringList {
                   u"这个文件不是有效的Excel(.xlsx)文件：文件可能已损坏，或者只是改了扩展名。"_s
               };
    }
    void convert_badRowsAndFiles_exitCode2_nothingOnStdout()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QStringList, messages);
        const QString path = FDir.filePath(name);
        writeAll(path, bytes);
        const TRun r = pnxcut({ u"--convert"_s, path });
        QCOMPARE(r.Code, 2);
        QCOMPARE(r.Out, QString());
        QStringList expected;
        for (const QString &m : messages)
            expected << u"pnxcut: "_s + path + u": "_s + m;
        QCOMPARE(r.Err.split(u'\n', Qt::SkipEmptyParts), expected);

        const TRun missing = pnxcut({ u"--convert"_s, FDir.filePath(u"nowhere.csv"_s) });
        QCOMPARE(missing.Code, 2);
        QVERIFY(missing.Err.startsWith(u"pnxcut: cannot read "_s));
    }

    void outputs_drawingsTableAndLabels()
    {
        const QString job = FDir.filePath(u"cabinet.job"_s);
        writeAll(job, Job);
        const QString dxf = FDir.filePath(u"out/dxf"_s), svg = FDir.filePath(u"out/svg"_s);
        const QString csv = FDir.filePath(u"out/parts.csv"_s),
                      labels = FDir.filePath(u"out/labels.pdf"_s);
        QVERIFY(QDir().mkpath(FDir.filePath(u"out"_s)));
        const TRun plain = pnxcut({ job });
        const TRun r = pnxcut(
            { u"--dxf"_s, dxf, u"--svg"_s, svg, u"--csv"_s, csv, u"--labels"_s, labels, job });
        QCOMPARE(r.Code, 0);
        // The records are those of a run without the outputs.
        QCOMPARE(r.Out, plain.Out);
        const int layouts = int(r.Out.count(u"\ngroup "_s));
        QVERIFY(layouts >= 2);
        QStringList names;
        for (int i = 1; i <= layouts; ++i)
            names << u"切割%1"_s.arg(i);
        QStringList dxfFiles = QDir(dxf).entryList(QDir::Files, QDir::Name);
        QStringList svgFiles = QDir(svg).entryList(QDir::Files, QDir::Name);
        for (QString &f : dxfFiles)
            f.chop(4);
        for (QString &f : svgFiles)
            f.chop(4);
        QCOMPARE(dxfFiles, names);
        QCOMPARE(svgFiles, names);
        QVERIFY(readAll(dxf + u"/切割1.dxf"_s).contains("\nENTITIES\n"));
        QVERIFY(readAll(svg + u"/切割1.svg"_s).contains("<svg"));

        const QByteArray table = readAll(csv);
        QVERIFY(table.startsWith("\xEF\xBB\xBF"
                                 "切割,原材料,"));
        // Every piece is in the table and has its label: 3 + 5 + 2 = 10.
        qint64 pieces = 0;
        for (const QByteArray &line : table.split('\n').mid(1))
            if (!line.trimmed().isEmpty())
                pieces += line.trimmed().split(',').last().toLongLong();
        QCOMPARE(pieces, 10);
        const QByteArray pdf = readAll(labels);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 1);
    }

    void outputs_aFolderThatCannotBeMade_exitCode1()
    {
        const QString job = FDir.filePath(u"cabinet.job"_s);
        writeAll(job, Job);
        const QString blocker = FDir.filePath(u"blocker"_s);
        writeAll(blocker, "a file, not a folder");
        const QString csv = FDir.filePath(u"after.csv"_s);
        const TRun r = pnxcut({ u"--dxf"_s, blocker + u"/dxf"_s, u"--csv"_s, csv, job });
        QCOMPARE(r.Code, 1);
        QCOMPARE(r.Err, u"pnxcut: --dxf: cannot create the folder %1/dxf\n"_s.arg(blocker));
        // The other outputs are still written.
        QVERIFY(QFileInfo::exists(csv));

        const TRun missing = pnxcut({ job, u"--svg"_s });
        QCOMPARE(missing.Code, 2);
        QVERIFY(missing.Err.startsWith(u"pnxcut: --svg needs a folder"_s));
        QCOMPARE(missing.Out, QString());
    }

    // pnxcut speaks English: why a file output failed comes in English too, whatever the
    // program's language, never half in Chinese; the other outputs are still written.
    void outputs_failureMessagesInPnxcutsLanguage_data()
    {
        QTest::addColumn<QStringList>("args"); // before the job file
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("message"); // the start of the one line on standard error
        const QString pipe = FDir.filePath(u"pipe.out"_s);
        const QString nothing = FDir.filePath(u"nothing.job"_s);
        QTest::newRow("--csv to a pipe") << QStringList { u"--csv"_s,
            pipe } << QString() << u"pnxcut: --csv: cannot write %1: not a plain file"_s.arg(pipe);
        QTest::newRow("--labels to a pipe")
            << QStringList { u"--labels"_s, pipe } << QString()
            << u"pnxcut: --labels: cannot write %1: not a plain file"_s.arg(pipe);
        QTest::newRow("--csv into no folder")
            << QStringList { u"--csv"_s, FDir.filePath(u"none/x.csv"_s) } << QString()
            << u"pnxcut: --csv: cannot write %1: "_s.arg(FDir.filePath(u"none/x.csv"_s));
        QTest::newRow("--svg where a file is")
            << QStringList { u"--svg"_s, pipe + u"/svg"_s } << QString()
            << u"pnxcut: --svg: cannot create the folder %1/svg"_s.arg(pipe);
        QTest::newRow("--labels of a run that placed nothing")
            << QStringList { u"--labels"_s, FDir.filePath(u"none.pdf"_s) } << nothing
            << u"pnxcut: --labels: no labels written: the run placed no parts"_s;
    }
    void outputs_failureMessagesInPnxcutsLanguage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, job);
        QFETCH(QString, message);
        const QString pipe = FDir.filePath(u"pipe.out"_s);
        QFile::remove(pipe);
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        if (job.isEmpty()) {
            job = FDir.filePath(u"cabinet.job"_s);
            writeAll(job, Job);
        } else {
            writeAll(job, "sheet 2440 1220 4 100 柜体板\npart 720 560 0 左侧板\n");
        }
        const QString also = FDir.filePath(u"also"_s);
        QDir(also).removeRecursively();
        const TRun r = pnxcut(args + QStringList { u"--dxf"_s, also, job });
        QCOMPARE(r.Code, 1);
        QVERIFY2(r.Err.startsWith(message) && r.Err.count(u'\n') == 1, qPrintable(r.Err));
        for (const QChar c :
            r.Err) // no Chinese: nothing from CJK ideographs to the fullwidth forms
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0xFFEF, qPrintable(r.Err));
        QVERIFY(QFileInfo(also).isDir());
        QFile::remove(pipe);
    }

    // Drawings exported into a folder that holds an earlier export's: pnxcut names what this
    // run did not write (a warning; the exit code stays 0) and removes nothing.
    void outputs_earlierDrawingsNamedNeverRemoved()
    {
        const QString dir = FDir.filePath(u"again"_s);
        const QString big = FDir.filePath(u"big.job"_s), small = FDir.filePath(u"small.job"_s);
        QByteArray twelve = "sheet 1000 800 4 20 板\n";
        for (int i = 1; i <= 12; ++i)
            twelve += "part 900 700 1 门板" + QByteArray::number(i) + "\n";
        writeAll(big, twelve);
        writeAll(small, "sheet 1000 800 4 20 板\npart 900 700 2 门板\n");
        QCOMPARE(pnxcut({ u"--dxf"_s, dir, big }).Code, 0);
        writeAll(dir + u"/切割13.dxf"_s, "someone else's");
        const QStringList before = QDir(dir).entryList(QDir::Files, QDir::Name);
        QCOMPARE(before.size(), 13);

        const TRun r = pnxcut({ u"--dxf"_s, dir, small });
        QCOMPARE(r.Code, 0);
        QCOMPARE(r.Err,
            u"pnxcut: --dxf: warning: %1 also holds 13 drawings this run did not write (an earlier "
            u"export?): 切割01.dxf, 切割02.dxf, 切割03.dxf, 切割04.dxf, 切割05.dxf, 切割06.dxf, "
            u"切割07.dxf, 切割08.dxf, 切割09.dxf, 切割10.dxf, 切割11.dxf, 切割12.dxf, 切割13.dxf\n"_s
                .arg(dir));
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name).size(), 14); // and 切割1
        QCOMPARE(readAll(dir + u"/切割13.dxf"_s), "someone else's"_ba);

        // Into a folder of its own drawings only: nothing to say.
        const TRun same = pnxcut({ u"--dxf"_s, FDir.filePath(u"once"_s), small });
        QCOMPARE(same.Err, QString());
        QCOMPARE(pnxcut({ u"--dxf"_s, FDir.filePath(u"once"_s), small }).Err, QString());
    }
};

QTEST_GUILESS_MAIN(TestCliExchange)
#include "tst_exchange.moc"
