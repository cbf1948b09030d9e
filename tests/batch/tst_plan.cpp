/*
 * Feeds CSV bytes to ReadPlan with a device family and checks the resulting Plan against expected
 * strings, one data row per case. The helpers flatten a Plan into text so that a failed QCOMPARE
 * prints readable lists: ErrorTexts uses each error's own text, and ChangeTexts writes each change
 * as row, MAC, optional adapter, column and value. Rows are numbered with the header as row 1, and
 * errors are compared in the order the plan holds them. The cases cover headers, per-cell checks,
 * repeated MACs and addresses, quoting, encodings and the columns of an exported device list,
 * where one leading apostrophe is dropped from a quoted name.
 */
#include "Texts.h"
#include "batch/Plan.h"
#include "validation/Validation.h"

#include <QtTest>

namespace {

// The address message as a plan error shows it: one line.
QString AddressLine()
{
    // Only CRLF pairs are replaced, each by one space, so the expected row-2 address error is
    // built from the same message the validator uses.
    return AddressMessage().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// Keeps the plan's own error order, so the comparisons also check that errors come row by row and,
// within a row, in column order.
QStringList ErrorTexts(const Plan &plan)
{
    QStringList texts;
    for (const PlanError &error : plan.Errors)
        texts << error.Text();
    return texts;
}

// "row mac[@adapter] column=value" for every change, in sending order.
QStringList ChangeTexts(const Plan &plan)
{
    QStringList texts;
    for (const PlanRow &row : plan.Rows) {
        // Changes come out row by row, and within a row in the plan's own order, not the header's:
        // the first case lists name, alarm_name, ip though its header has IP first. An empty
        // Adapter adds nothing, so a row on eth0 reads "2 10.20.30.40.0.1@eth0 name=Uno" and one
        // with no adapter reads "2 10.20.30.40.0.1 name=Uno".
        for (const PlanChange &change : row.Changes)
            texts << QStringLiteral("%1 %2%3 %4=%5")
                         .arg(row.Row)
                         .arg(row.Mac, row.Adapter.isEmpty() ? QString() : QLatin1Char('@') + row.Adapter,
                             Settings::PlanColumn(change.setting), change.value);
    }
    return texts;
}

} // namespace

class TestPlan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
};

// Each case gives CSV bytes, a family as an int, the expected change texts and the expected error
// texts; read checks the changes only when no error is expected, so cases that expect errors leave
// the change list empty.
void TestPlan::read_data()
{
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("family");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QStringList>("errors");

    // Built by the same function the validator uses, so the expected text follows whatever
    // NameForbiddenChars holds.
    const QString names = ForbiddenCharsMessage(NameForbiddenChars);

    // Header names match in any case and order. Family 2 accepts alarm_name here, while the same
    // column under family 1 is refused in the "every bad cell" case.
    QTest::newRow("every column, any order and case: name and alarm name before the address")
        << QByteArray("IP,MAC,alarm_name,Name\n10.0.0.1,10.20.30.40.0.1,Allarme 1,Uno\n") << 2
        << Texts({ "2 10.20.30.40.0.1 name=Uno", "2 10.20.30.40.0.1 alarm_name=Allarme 1",
               "2 10.20.30.40.0.1 ip=10.0.0.1" })
        << QStringList();
    // The blank third line yields no row, yet the next one is still numbered 4. The MAC "
    // 10.20.30.40.0.2 " is trimmed, and an ip cell of spaces alone counts as empty, so that row
    // changes only the name.
    QTest::newRow("empty cells leave settings alone, blank rows are skipped but counted")
        << QByteArray("mac,name,ip\r\n10.20.30.40.0.1,,10.0.0.1\r\n\r\n 10.20.30.40.0.2 ,Due,   \r\n") << 1
        << Texts({ "2 10.20.30.40.0.1 ip=10.0.0.1", "4 10.20.30.40.0.2 name=Due" }) << QStringList();
    // Unlike the MAC in the previous case, these values reach the plan untouched: the spaces
    // around the name and the address's leading zeros stay.
    QTest::newRow("values as typed: the sender trims and normalises")
        << QByteArray("mac,name,ip\n10.20.30.40.0.1,  Sala 1 ,192.168.001.010\n") << 1
        << Texts({ "2 10.20.30.40.0.1 name=  Sala 1 ", "2 10.20.30.40.0.1 ip=192.168.001.010" }) << QStringList();
    // The semicolon in the header sets the separator; inside the quoted cell each doubled quote
    // becomes one, giving Sala "A".
    QTest::newRow("quoted cells and a semicolon-separated file")
        << QByteArray("mac;name\n10.20.30.40.0.1;\"Sala \"\"A\"\"\"\n") << 1
        << Texts({ "2 10.20.30.40.0.1 name=Sala \"A\"" }) << QStringList();

    // With an adapter column, repeats are judged per MAC and adapter, so "0.1" on eth0 and "0.01"
    // on wlan0 are both kept; the adapter cell is trimmed, while the MAC keeps its leading zero as
    // typed.
    QTest::newRow("an adapter column: one MAC on two adapters is two devices")
        << QByteArray("mac,adapter,name\n10.20.30.40.0.1,eth0,Uno\n10.20.30.40.0.01, wlan0 ,Altro\n") << 1
        << Texts({ "2 10.20.30.40.0.1@eth0 name=Uno", "3 10.20.30.40.0.01@wlan0 name=Altro" }) << QStringList();
    // Row 3 leaves the adapter empty and still clashes with row 2 on eth0, so an empty adapter
    // does not make a separate device; rows 4 and 5 clash on the same adapter. Each repeat names
    // the earlier row.
    QTest::newRow("one MAC twice on one adapter, or once with none: one device twice")
        << QByteArray("mac,adapter,name\n10.20.30.40.0.1,eth0,Uno\n10.20.30.40.0.1,,Due\n"
                      "10.20.30.40.0.2,eth0,Tre\n10.20.30.40.0.2,eth0,Quattro\n")
        << 1 << QStringList()
        << QStringList { QStringLiteral("riga 3, colonna mac: MAC ripetuto: \u00e8 gi\u00e0 alla riga 2"),
               QStringLiteral("riga 5, colonna mac: MAC ripetuto: \u00e8 gi\u00e0 alla riga 4") };

    QTest::newRow("every bad cell of every row, together")
        << QByteArray("mac,name,ip,alarm_name\n"
                      "1.2.3,Sala.1,1.2.3,\n" // bad MAC, forbidden character, bad address
                      "10.20.30.40.0.1,Nome lungo ventuno ch,,\n" // 21 characters: the box takes 20
                      "10.20.30.40.0.01,ok,10.0.0.1,Allarme\n" // the same MAC written otherwise; no alarm names
                      "10.20.30.40.0.2,\"a\nb\",010.0.0.001,\n" // a line break; the same address written otherwise
                      ",x,,\n" // no MAC
                      "10.20.30.40.0.3,\xC5\x81odz,,\n" // no byte for it in the devices' code page
                      "10.20.30.40.0.4,ok,,,,extra\n")
        << 1 << QStringList()
        << QStringList { QStringLiteral("riga 2, colonna mac: MAC non valido: sei numeri da 0 a 255 separati da punti"),
               QStringLiteral("riga 2, colonna name: ") + names, QStringLiteral("riga 2, colonna ip: ") + AddressLine(),
               QStringLiteral("riga 3, colonna name: Valore non valido: lunghezza massima 20 caratteri"),
               QStringLiteral("riga 4, colonna mac: MAC ripetuto: \u00e8 gi\u00e0 alla riga 3"),
               QStringLiteral("riga 4, colonna alarm_name: Opzione non prevista"),
               QStringLiteral(
                   "riga 5, colonna name: Valore non valido: caratteri di controllo non consentiti (carattere 2: \\n)"),
               QStringLiteral("riga 5, colonna ip: indirizzo IP ripetuto: \u00e8 gi\u00e0 alla riga 4"),
               QStringLiteral("riga 6, colonna mac: MAC mancante"),
               QStringLiteral("riga 7, colonna name: ")
                   + DialogMessage(CheckValues(Setting::Name, { QStringLiteral("\u0141odz") })),
               QStringLiteral("riga 8: 6 campi, ma l'intestazione ne ha 4") };
    // The unknown "nome" and the repeated "NAME" are reported on the header row, and the first
    // "name" column is the one read: its "a#b" gives the row-2 error, while "x" and "y" give none.
    QTest::newRow("unknown and repeated columns do not hide the rows' errors")
        << QByteArray("mac,nome,name,NAME\n10.20.30.40.0.1,x,a#b,y\n") << 1 << QStringList()
        << QStringList { QStringLiteral(
                             "riga 1, colonna nome: colonna sconosciuta (ammesse: mac, name, ip, alarm_name, adapter)"),
               QStringLiteral("riga 1, colonna name: colonna ripetuta"),
               QStringLiteral("riga 2, colonna name: ") + names };
    // Without a mac column only the header error is reported, nothing about the data row.
    QTest::newRow("no mac column") << QByteArray("name,ip\nUno,10.0.0.1\n") << 1 << QStringList()
                                   << QStringList { QStringLiteral("riga 1: manca la colonna mac") };
    QTest::newRow("no header") << QByteArray("") << 1 << QStringList()
                               << QStringList { QStringLiteral(
                                      "riga 1: manca la riga di intestazione (mac,name,ip,alarm_name,adapter)") };
    // A header followed by a blank line holds no device; this error carries no row prefix.
    QTest::newRow("a header and no device")
        << QByteArray("mac,name\n\n") << 1 << QStringList()
        << QStringList { QStringLiteral("il piano non contiene righe di dispositivi") };
    QTest::newRow("control characters in cells and in the header, shown escaped")
        << QByteArray("mac,name,\x1b[2J\n10.20.30.40.0.1,Sala\t1,\n10.20.30.40.0.2,\"Ala\rB\",\n") << 1 << QStringList()
        << QStringList {
               QStringLiteral(
                   "riga 1, colonna \\u001b[2J: colonna sconosciuta (ammesse: mac, name, ip, alarm_name, adapter)"),
               QStringLiteral(
                   "riga 2, colonna name: Valore non valido: caratteri di controllo non consentiti (carattere 5: \\t)"),
               QStringLiteral("riga 3, colonna name: Valore non valido: caratteri di controllo non consentiti "
                              "(carattere 4: \\r)")
           };

    // A plan is read exactly or refused, never cut: the row where its bytes stop being text.
    const QString cut = QStringLiteral("il testo finisce a met\u00e0 di un carattere ");
    // The text ends on byte 0xC3 with no line end. Character 22 counts within row 2:
    // "10.20.30.40.0.1" is 15 characters, the comma 16, "Perch" 17 to 21. The Windows-1252 case
    // further on ends with a line break and reads the same kind of byte as a letter.
    QTest::newRow("UTF-8 cut inside an \u00e9")
        << QByteArray("mac,name\n10.20.30.40.0.1,Perch\xC3") << 1 << QStringList()
        << QStringList { QStringLiteral("riga 2: ") + cut
               + QStringLiteral("UTF-8 (carattere 22, byte 0xC3): forse \u00e8 stato troncato; se \u00e8 scritto in "
                                "Windows-1252, aggiungere un a capo alla fine") };
    // Builds UTF-16LE by hand, the BOM and then each character's byte followed by a zero byte,
    // which is right only because this text is ASCII.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QStringLiteral("mac,ip\r\n10.20.30.40.0.1,10.77.2.19"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    QTest::newRow("UTF-16 of odd length")
        << utf16.chopped(1) << 1 << QStringList()
        << QStringList { QStringLiteral("riga 2: ") + cut
               + QStringLiteral("UTF-16LE (carattere 26, byte 0x39): forse \u00e8 stato troncato") };
    // Unchopped, the same bytes read as a plan, with the BOM and CRLF handled, giving row 2's
    // address change.
    QTest::newRow("UTF-16, whole") << utf16 << 1 << Texts({ "2 10.20.30.40.0.1 ip=10.77.2.19" }) << QStringList();
    // No error: 0xE9 followed by a line end is not valid UTF-8, so the file is read as
    // Windows-1252 and the name becomes Perché.
    QTest::newRow("Windows-1252 ending in an accented letter")
        << QByteArray("mac,name\n10.20.30.40.0.1,Perch\xE9\n") << 1 << Texts({ "2 10.20.30.40.0.1 name=Perch\u00e9" })
        << QStringList();
    // The list's firmware, software and note are read past; a name kept from being a formula is the name.
    QTest::newRow("a list written by \"Esporta elenco\u2026\"")
        << QByteArray("mac,ip,name,firmware,software,adapter,note\r\n"
                      "10.20.30.40.0.1,10.0.0.1,\"'-Nodo\",1.0,2.0,eth0,IP duplicato\r\n"
                      "10.20.30.40.0.2,10.0.0.2,\"''=Sala\",1.0,2.0,eth0,\r\n")
        << 1
        << Texts({ "2 10.20.30.40.0.1@eth0 name=-Nodo", "2 10.20.30.40.0.1@eth0 ip=10.0.0.1",
               "3 10.20.30.40.0.2@eth0 name='=Sala", "3 10.20.30.40.0.2@eth0 ip=10.0.0.2" })
        << QStringList();
    // The error names the row where the quote opened; the line break after "Uno" stays inside the
    // open cell.
    QTest::newRow("a quote never closed") << QByteArray("mac,name\n10.20.30.40.0.1,\"Uno\n") << 1 << QStringList()
                                          << QStringList { QStringLiteral("riga 2: virgolette aperte e mai chiuse") };
}

// Errors are compared in every case, the change list only where no error is expected.
void TestPlan::read()
{
    QFETCH(QByteArray, csv);
    QFETCH(int, family);
    QFETCH(QStringList, changes);
    QFETCH(QStringList, errors);

    // The int column is cast to qint16 for ReadPlan.
    const Plan plan = ReadPlan(csv, qint16(family));
    QCOMPARE(ErrorTexts(plan), errors);
    if (errors.isEmpty())
        QCOMPARE(ChangeTexts(plan), changes);
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestPlan)
#include "tst_plan.moc"
