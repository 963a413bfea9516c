#include "ExchangeOutput.h"

#include "DxfWriter.h"
#include "ExchangeError.h"
#include "JobFile.h"
#include "LabelWriter.h"
#include "LayoutFolder.h"
#include "PartImport.h"
#include "PdfOutput.h"
#include "SaveFile.h"
#include "SvgWriter.h"
#include "TableReader.h"
#include "TableWriter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;

namespace cli {

namespace {

QString FromLocal(const std::string &Path)
{
    return QFile::decodeName(Path.c_str());
}

// A name as a job file's NAME field carries it: one line, no surrounding blanks.
std::string RecordName(const QString &Name)
{
    QString n = Name;
    for (QChar &c : n)
        if (c.category() == QChar::Other_Control || c == u'\u2028' || c == u'\u2029')
            c = u' ';
    return n.trimmed().toStdString();
}

// An error of the file writers in pnxcut's words (English), whatever the program's language:
// which file or folder, and why; Otherwise when it was not about a file.
std::string EnglishMessage(const EExchangeError &E, const char *Otherwise)
{
    const TFileFault &F = E.fault();
    const std::string Path = QFile::encodeName(F.Path).toStdString();
    const std::string Why = F.Reason.empty() ? std::string() : ": " + F.Reason;
    switch (F.Kind) {
    case TFileFault::File:
        return "cannot write " + Path + Why;
    case TFileFault::Folder:
        return "cannot create the folder " + Path + Why;
    case TFileFault::None:
        break;
    }
    return Otherwise;
}

// After an export into Folder: names the files there that look like drawings of the same kind
// but were not written now (an earlier export's, which an operator might take for this run's).
// They are left alone: pnxcut asks no questions and removes nothing.
void WarnOfLeftovers(const char *What, const std::string &Folder, const QStringList &Written,
    const QString &Suffix, std::ostream &Err)
{
    const TLeftoverDrawings Left = LeftoverDrawings(FromLocal(Folder), Written, Suffix);
    if (Left.isEmpty())
        return;
    QStringList Names = Left.all();
    Names.sort();
    Err << "pnxcut: " << What << ": warning: " << Folder << " also holds " << Names.size()
        << (Names.size() == 1 ? " drawing" : " drawings")
        << " this run did not write (an earlier export?): "
        << QFile::encodeName(Names.join(u", "_s)).toStdString() << "\n";
}

} // namespace

int WriteExchangeOutputs(TRectManage &Engine, const Job &J, const std::string &JobPath,
    const ExchangeOptions &Options, std::ostream &Err)
{
    // SVG texts and labels need fonts, and so an application object; the rest does not.
    const std::unique_ptr<QApplication> App
        = Options.SvgDir || Options.LabelsPath ? EnsureApplication() : nullptr;
    std::vector<TLayoutSheet> Layouts = LayoutsFromEngine(Engine);
    if (Options.DxfDir || Options.SvgDir)
        AddCutPlans(Layouts, Engine); // the drawings carry the saw's cuts on a layer of their own
    int Code = 0;
    auto Attempt = [&](const char *What, const char *Otherwise, const auto &Write) {
        try {
            Write();
        } catch (const EExchangeError &E) {
            Err << "pnxcut: " << What << ": " << EnglishMessage(E, Otherwise) << "\n";
            Code = 1;
        }
    };
    if (Options.DxfDir)
        Attempt("--dxf", "the drawings could not be made", [&] {
            const QStringList Written
                = SaveIntoFolder(FromLocal(*Options.DxfDir), DxfFiles(Layouts));
            WarnOfLeftovers("--dxf", *Options.DxfDir, Written, u"dxf"_s, Err);
        });
    if (Options.SvgDir)
        Attempt("--svg", "the drawings could not be made", [&] {
            const QStringList Written
                = SaveIntoFolder(FromLocal(*Options.SvgDir), SvgFiles(Layouts));
            WarnOfLeftovers("--svg", *Options.SvgDir, Written, u"svg"_s, Err);
        });
    if (Options.CsvPath)
        Attempt("--csv", "the table could not be made",
            [&] { SaveBytes(FromLocal(*Options.CsvPath), CsvBytes(LayoutPartsTable(Layouts))); });
    if (Options.LabelsPath) {
        Attempt("--labels", "the labels could not be made", [&] {
            // The job file's name stands for the project; the sizes are the job's as written.
            QList<TPartRow> Entered;
            for (const PartRow &P : J.Parts)
                Entered.append({ QString::fromStdString(P.Name), P.Length, P.Width, P.Quantity });
            const QString Project = QFileInfo(FromLocal(JobPath)).completeBaseName();
            const QList<TLabel> Labels = LabelsForLayouts(Layouts, Project, QString(), Entered);
            if (Labels.isEmpty()) {
                Err << "pnxcut: --labels: no labels written: the run placed no parts\n";
                Code = 1;
                return;
            }
            SaveBytes(FromLocal(*Options.LabelsPath), LabelsPdf(Labels, LabelSettingsFromApp()));
        });
    }
    return Code;
}

int ConvertPartList(const std::string &Path, std::ostream &Out, std::ostream &Err)
{
    QFile File(FromLocal(Path));
    if (!File.open(QIODevice::ReadOnly)) {
        Err << "pnxcut: cannot read " << Path << ": " << File.errorString().toStdString() << "\n";
        return 2;
    }
    const TReadOutcome Read = ReadTableFile(File, File.fileName());
    if (!Read.Ok) {
        Err << "pnxcut: " << Path << ": " << Read.Error.toStdString() << "\n";
        return 2;
    }
    const TImportTarget Target = ImportTargets::PartList();
    const TImportOutcome Outcome
        = ConvertRows(Read.Table, Target, GuessMapping(Read.Table, Target));
    if (!Outcome.ok()) {
        for (const TImportProblem &P : Outcome.Problems)
            Err << "pnxcut: " << Path << ": " << P.text().toStdString() << "\n";
        return 2;
    }
    for (const TPartRow &P : ToPartRows(Outcome, Target)) {
        Out << "part " << P.Length << ' ' << P.Width << ' ' << P.Quantity;
        const std::string Name = RecordName(P.Name);
        if (!Name.empty())
            Out << ' ' << Name;
        Out << '\n';
        // A part held to its grain keeps it in the job: cut across the grain it is scrap.
        if (P.Grain)
            Out << "grain 1\n";
    }
    Out.flush();
    return Out ? 0 : 1;
}

} // namespace cli
