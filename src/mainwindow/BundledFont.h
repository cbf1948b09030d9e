#pragma once

#include <QFont>
#include <QString>

// Liberation Sans, built into the program (data/fonts) as "Lumiscan Sans", cut down to the
// characters the programs can show (data/fonts/characters.txt and the translations' texts): the
// windows were laid out in pixels for a face of Arial's widths, and a machine's own fonts (DejaVu
// on Linux, Segoe UI on Windows, Wine's substitutes) measure differently enough to clip the
// captions. With this face everywhere the layout is the same on every platform.
class BundledFont
{
public:
    // The face's family name, registered with the font database on first use; empty only if the
    // built-in files could not be loaded.
    static QString Family();

    // The face at pointSize, its glyphs placed at their design widths: hinted to whole pixels, as
    // Windows' GDI does by default, every letter of a caption grows, and "Cambia UserName e
    // Password" needs three lines where two were drawn.
    static QFont Font(double pointSize);

    // Makes the face, at the size of the usual dialog font, the application's default: every
    // dialog and message box uses it. Needs the QApplication.
    static void UseForApplication();

    static constexpr double ApplicationPointSize = 9;
};
