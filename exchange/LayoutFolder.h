#pragma once
// A folder of layout drawings, one file per layout (切割01.dxf, 切割02.dxf, ...), as the exports
// write them. An export replaces the files of its own names; files an earlier export left there
// (切割01.dxf beside a new 切割1.dxf, or 切割9.dxf after a run of fewer layouts) would be cut from
// as if they belonged to the new run. So every drawing carries a signature of its own bytes, and
// after an export the folder is searched for such leftovers: the signed ones, unchanged since
// this program wrote them, may be removed; any other file is never touched, only named.

#include <QByteArray>
#include <QString>
#include <QStringList>

// The drawing with its signature added: a comment line of the file's own format ("999" group
// in DXF, <!-- --> in SVG after the XML declaration) with the SHA-256 of the drawing without it.
// Suffix is "dxf" or "svg".
QByteArray SignDrawing(const QByteArray &Drawing, const QString &Suffix);

// True when Bytes is a drawing SignDrawing made, byte for byte: written by this program and not
// changed since.
bool IsSignedDrawing(const QByteArray &Bytes);

// Files of a folder named like the layout drawings of one format that an export did not write.
struct TLeftoverDrawings
{
    QStringList Ours; // signed and unchanged: this program wrote them
    QStringList Others; // anything else of such a name: never removed
    bool isEmpty() const { return Ours.isEmpty() && Others.isEmpty(); }
    QStringList all() const { return Ours + Others; }
};

// The files in Folder named as layout drawings with Suffix ("dxf", "svg") are: 切割 (or the
// name's translation in use) followed by digits, any case of the suffix, that are not among
// Written (the paths the export just wrote). File names, sorted by the layout number.
TLeftoverDrawings LeftoverDrawings(
    const QString &Folder, const QStringList &Written, const QString &Suffix);

// Removes those of Names (file names in Folder) that are still signed drawings now; returns the
// names that stay (no longer signed, or the removal failed).
QStringList RemoveSignedDrawings(const QString &Folder, const QStringList &Names);
