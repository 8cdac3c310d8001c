// Every text the programs show has a translation in each shipped language,
// with the same placeholders, and the English texts stay as they are: the
// source texts lupdate finds in the code are exactly those of the .ts files.
// The programs pick the language from the locale; kestrovid-cli's report
// lines stay English.
#include "FileGrid.h"
#include "FileListModel.h"
#include "ShownText.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

// One entry of a .ts file. Entries read from lupdate's fresh file serve for their context and
// source only; the translation and finished matter for the shipped files.
struct Message
{
    QString context;
    QString source;
    QString translation;
    // Set by readTs when the translation has no type attribute and is not empty; an entry marked
    // unfinished or vanished stays false.
    bool finished = false;
};

// An element's text; lupdate writes a carriage return as <byte value="xd"/>.
QString readText(QXmlStreamReader &xml)
{
    // Called with the reader on the element's start tag. The nested <byte> elements rule out a
    // plain readElementText, which by default treats a child element as an error.
    QString text;
    // Counts open elements, the one being read included, so the loop ends on its own end tag and
    // not on that of a nested <byte>.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            ++depth;
            // Drops the leading x and reads the rest as hexadecimal: "xd" becomes "d", 13, a
            // carriage return.
            if (xml.name() == QLatin1String("byte"))
                text += QChar(xml.attributes().value(QLatin1String("value")).mid(1).toInt(nullptr, 16));
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return text;
}

// Reads a .ts file in one pass, in document order. A file that cannot be opened gives an empty
// list and no error, so a caller has to notice that itself.
QList<Message> readTs(const QString &path)
{
    QList<Message> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&f);
    QString context;
    Message m;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            // A context's name comes before its messages, so it holds for each message up to the
            // next name.
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Starts afresh for each message, so nothing of the previous one is carried over.
            m = Message{context, QString(), QString(), false};
        } else if (xml.name() == QLatin1String("source")) {
            m.source = readText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            // Read before readText, which moves the reader on to the end tag, where the attributes
            // are gone.
            const QString type = xml.attributes().value(QLatin1String("type")).toString();
            m.translation = readText(xml);
            m.finished = type.isEmpty() && !m.translation.isEmpty();
            // The entry is stored when its translation has been read. This relies on the source
            // standing before the translation, as lupdate writes them.
            out.append(m);
        }
    }
    return out;
}

// Identifies a text by its context and its English together: the same English in two contexts
// needs two translations.
QString key(const Message &m) { return m.context + QStringLiteral(" | ") + m.source; }

// Placeholders, && (a literal &), the leading whitespace and the trailing
// whitespace of the English text (line ends included) must survive; a
// translation may end with a space of its own (French "Catégorie : ").
bool sameShape(const QString &source, const QString &translation)
{
    // Matches one digit, so a %10 would be seen as %1.
    static const QRegularExpression placeholder(QStringLiteral("%\\d"));
    auto marks = [](const QString &text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        // Sorted, because a translation may use the placeholders in another order. Repeats stay in
        // the list, so a %1 used twice must appear twice.
        found.sort();
        return found;
    };
    static const QRegularExpression leading(QStringLiteral("^\\s*"));
    static const QRegularExpression trailing(QStringLiteral("\\s*$"));
    const QString sourceEnd = trailing.match(source).captured();
    const QString translationEnd = trailing.match(translation).captured();
    // If the English ends in whitespace, the translation must end in exactly the same: "Done\n"
    // needs "\n". If it does not, the translation may add spaces but no line end, so "Category:"
    // may become "Catégorie : ".
    const bool endKept = sourceEnd.isEmpty() ? translationEnd.trimmed().isEmpty() && !translationEnd.contains(QLatin1Char('\n'))
                                                   && !translationEnd.contains(QLatin1Char('\r'))
                                             : translationEnd == sourceEnd;
    return marks(source) == marks(translation) && source.count(QStringLiteral("&&")) == translation.count(QStringLiteral("&&"))
           && leading.match(source).captured() == leading.match(translation).captured() && endKept;
}

// Appended to the failure messages after their arg() calls have run. Its own %1 and %2 are meant
// to be read as they stand and would be filled in if it were joined on earlier.
const QString kWhatToDo = QStringLiteral(
    "\nTo fix: run `cmake --build build --target kestrovid_update_translations` (it adds new texts to every "
    "translations/kestrovid_*.ts, marked type=\"unfinished\"), then give each of them its translation "
    "in every language and remove type=\"unfinished\" (README, \"Translations\"). Keep %1, %2..., && and "
    "the spaces at either end as the English text has them.");

} // namespace

// Compares the texts in the code with the shipped translations, then checks what the model, the
// grid delegate and kestrovid-cli show. initTestCase must succeed first: it fills m_code and
// m_languages, from which two of the tables get a row for each language. Tests that install a
// translator take it out again, because englishAsWritten and the other English checks count on
// none being active.
class TestTranslations : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QList<Message> m_code; // the texts of the code, as lupdate finds them now
    // Language codes such as "de", cut from the names of the .ts files, so adding a file there
    // adds its rows to the tests.
    QStringList m_languages;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString fresh = m_dir.filePath(QStringLiteral("code.ts"));
        QProcess lupdate;
        // lupdate writes into a new file in the temporary directory. It starts from nothing, so
        // the file holds only the texts of the code as it is now, and the shipped .ts files stay
        // untouched.
        lupdate.start(QStringLiteral(KV_LUPDATE), {QStringLiteral("-silent"), QStringLiteral("-locations"),
                                                   QStringLiteral("none"), QStringLiteral(KV_SOURCE_DIR "/src"),
                                                   QStringLiteral("-ts"), fresh});
        QVERIFY(lupdate.waitForFinished(120000));
        QVERIFY2(lupdate.exitCode() == 0, lupdate.readAllStandardError().constData());
        m_code = readTs(fresh);
        // Guards against an empty or nearly empty result: with no texts from the code, the search
        // for missing translations would find nothing to complain about.
        QVERIFY2(m_code.size() > 50, qPrintable(QString::number(m_code.size()) + lupdate.readAllStandardOutput()));
        const QStringList files = QDir(QStringLiteral(KV_SOURCE_DIR "/translations"))
                                      .entryList({QStringLiteral("kestrovid_*.ts")}, QDir::Files, QDir::Name);
        // Strips "kestrovid_" (10 characters) and ".ts" (3): for "kestrovid_de.ts", 15 characters
        // long, mid(10, 2) gives "de".
        for (const QString &f : files)
            m_languages << f.mid(10, f.size() - 13);
        // Without this check a wrong folder or name pattern would leave the language tables empty,
        // and nothing would be compared.
        QVERIFY2(m_languages.contains(QStringLiteral("de")) && m_languages.contains(QStringLiteral("fr")),
                 qPrintable(m_languages.join(' ')));
    }

    void everyTextTranslated_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &l : std::as_const(m_languages))
            QTest::newRow(qPrintable(l)) << l;
    }
    void everyTextTranslated()
    {
        QFETCH(QString, language);
        const QString ts = QStringLiteral(KV_SOURCE_DIR "/translations/kestrovid_%1.ts").arg(language);
        QHash<QString, Message> shipped;
        for (const Message &m : readTs(ts))
            shipped.insert(key(m), m);
        // The problems are collected first and reported together, so one run lists each text that
        // needs work.
        QStringList missing, misshapen;
        QSet<QString> inCode;
        for (const Message &m : std::as_const(m_code)) {
            inCode.insert(key(m));
            const auto it = shipped.constFind(key(m));
            // An entry that exists but is unfinished counts as missing. Only finished ones are
            // checked for their shape.
            if (it == shipped.constEnd() || !it->finished)
                missing << QStringLiteral("  [%1] \"%2\"").arg(m.context, m.source);
            else if (!sameShape(m.source, it->translation))
                misshapen << QStringLiteral("  [%1] \"%2\" -> \"%3\"").arg(m.context, m.source, it->translation);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 text(s) without a finished translation in %2:\n")
                                                   .arg(missing.size())
                                                   .arg(ts)
                                               + missing.join('\n') + kWhatToDo));
        QVERIFY2(misshapen.isEmpty(), qPrintable(QStringLiteral("translations in %1 that lose a placeholder, && or spaces:\n").arg(ts)
                                                 + misshapen.join('\n') + kWhatToDo));
        // Texts the code no longer has (its English changed or went away).
        QStringList stale;
        // The other direction: entries of the .ts file that match no text in the code. A reworded
        // English text shows up twice, as missing under its new wording and as stale under the old
        // one, though the first check to fail ends the test.
        for (auto it = shipped.cbegin(); it != shipped.cend(); ++it)
            if (!inCode.contains(it.key()))
                stale << QStringLiteral("  ") + it.key();
        QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("%1 has texts the code does not have (an English text changed?):\n").arg(ts)
                                             + stale.join('\n') + kWhatToDo));

        // The build compiled it, and it translates.
        QTranslator translator;
        // Asked directly and never installed, so the program stays in English for the tests that
        // follow.
        QVERIFY2(translator.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/kestrovid_") + language),
                 "the build made no .qm file");
        // An empty result means the .qm file has no entry for this text; the next line rules out a
        // translation that only repeats the English.
        QVERIFY(!translator.translate("frmMain", "Convert All").isEmpty());
        QVERIFY(translator.translate("frmMain", "Convert All") != QStringLiteral("Convert All"));
    }

    // English is the source: without a translator every text is as written.
    void englishAsWritten()
    {
        QCOMPARE(QCoreApplication::translate("frmMain", "Convert All"), QStringLiteral("Convert All"));
        QCOMPARE(QCoreApplication::translate("Messages", "Selected Folder is empty."), QStringLiteral("Selected Folder is empty."));
    }

    // The list keeps English status words; the grid shows them in the language.
    void statusWordsShownTranslated()
    {
        ProgressCellDelegate delegate;
        // The locale passed in stays C throughout, so the German below can come only from the
        // installed translator.
        const QLocale c = QLocale::c();
        QCOMPARE(delegate.displayText(QStringLiteral("Complete"), c), QStringLiteral("Complete"));
        QTranslator german;
        QVERIFY(german.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/kestrovid_de")));
        QCoreApplication::installTranslator(&german);
        QCOMPARE(delegate.displayText(QStringLiteral("Complete"), c), QStringLiteral("Fertig"));
        QCOMPARE(delegate.displayText(QStringLiteral("Waiting Conversion"), c), QStringLiteral("Wartet"));
        // The number is a filled part: it is carried over as written, with its decimal point,
        // while the words around it change.
        QCOMPARE(delegate.displayText(QStringLiteral("12.00 Seconds Converted"), c), QStringLiteral("12.00 Sekunden umgewandelt"));
        // A path that ends in a status word is no status; the word must not be translated inside
        // it.
        QCOMPARE(delegate.displayText(QStringLiteral("/videos/Complete"), c), QStringLiteral("/videos/Complete"));
        QCoreApplication::removeTranslator(&german);
        // Back to English once the translator is gone, so the delegate must not hold on to a
        // translated word.
        QCOMPARE(delegate.displayText(QStringLiteral("Waiting Conversion"), c), QStringLiteral("Waiting Conversion"));
    }

    // Kept texts stay English where they are kept and are translated where
    // they are shown, their filled parts as they were; the encoder's own
    // words are shown as they are.
    void keptTextsShownTranslated_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("german");
        QTest::newRow("plain") << "The file is no longer there." << "Die Datei ist nicht mehr vorhanden.";
        // The filled path contains a space, so the parts cannot be found by splitting the text
        // into words.
        QTest::newRow("filled") << "The encoder /opt/ff mpeg was ended by signal 9 (Killed)."
                                << "Der Encoder /opt/ff mpeg wurde durch das Signal 9 (Killed) beendet.";
        // The file name contains %2 and %1 itself. Filling the German text with one arg() call
        // after another could replace those too, for instance putting "File exists" into the name;
        // it has to come through unchanged.
        QTest::newRow("a name with a placeholder") << "The converted file could not be saved as /v/%2 (%1).mp4: File exists"
                                                   << "Die umgewandelte Datei konnte nicht als /v/%2 (%1).mp4 gespeichert werden: File exists";
        QTest::newRow("an output Windows named otherwise") << "Saved as con_Converted.mp4: Windows does not allow the name con.mp4"
                                                           << "Gespeichert als con_Converted.mp4: Windows erlaubt den Namen con.mp4 nicht";
        QTest::newRow("the encoder's words") << "Unknown encoder 'libx999'" << "Unknown encoder 'libx999'";
        // Only a whole text is translated. With "x " in front it is no longer a kept text, so it
        // stays English.
        QTest::newRow("a kept text inside another") << "x The file is no longer there." << "x The file is no longer there.";
    }
    void keptTextsShownTranslated()
    {
        QFETCH(QString, kept);
        QFETCH(QString, german);
        QCOMPARE(showntext::shown(kept), kept); // English: as it is
        QTranslator translator;
        QVERIFY(translator.load(QCoreApplication::applicationDirPath() + QStringLiteral("/translations/kestrovid_de")));
        QCoreApplication::installTranslator(&translator);
        // Takes the translator out on each way out of the method, a failing QCOMPARE included,
        // since that returns at once. It is declared after the translator and therefore runs
        // before the translator is destroyed.
        const auto english = qScopeGuard([&] { QCoreApplication::removeTranslator(&translator); });
        QCOMPARE(showntext::shown(kept), german);
        // A row keeps it English and shows it in German.
        FileListModel model;
        FileRow row;
        row.FilePath = QStringLiteral("/v/a.avi");
        row.State = RowState::Error;
        row.ErrorLine = kept;
        model.appendRow(row);
        // The translator is still installed here, so this shows that the stored line stays English
        // even while the language is German.
        QCOMPARE(model.row(0).ErrorLine, kept);
        QCOMPARE(model.data(model.index(0, FileListModel::ColStatus), Qt::ToolTipRole).toString(), german);
    }

    // kestrovid-cli speaks the locale's language, its report lines do not.
    void cliInTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("said");
        QTest::newRow("en") << "en_US.UTF-8" << "no file or folder given";
        QTest::newRow("de") << "de_DE.UTF-8" << "keine Datei und kein Ordner angegeben";
        QTest::newRow("fr") << "fr_FR.UTF-8" << "aucun fichier ni dossier indiqué";
    }
    void cliInTheLocalesLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, said);
        const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli");
        // LANG alone decides the language; the other locale variables are unset because they would
        // take precedence over it.
        const QStringList env{QStringLiteral("LANG=") + lang, QStringLiteral("LC_ALL"), QStringLiteral("LANGUAGE"),
                              QStringLiteral("LC_MESSAGES"),
                              QStringLiteral("KESTROVID_SETTINGS_DIR=") + m_dir.filePath(QStringLiteral("settings"))};
        const testsupport::ProgramResult usage = testsupport::runProgram(cli, {}, env);
        // A call without arguments is a usage error with exit code 2 in each language; only the
        // message changes.
        QCOMPARE(usage.exitCode, 2);
        QVERIFY2(usage.err.contains(said), qPrintable(usage.err));
        // A missing file: the message in the language, the report line as ever.
        const QString missing = m_dir.filePath(QStringLiteral("missing.avi"));
        const testsupport::ProgramResult run = testsupport::runProgram(cli, {QStringLiteral("--dry-run"), missing}, env);
        // Compares the first two tab-separated fields of the first line, the status word and the
        // path. The word must read "Refused" in each language, as scripts go by it. What follows
        // the second tab is not compared.
        QCOMPARE(run.outLines().value(0).section(QLatin1Char('\t'), 0, 1), QStringLiteral("Refused\t") + missing);
    }

    // Every shipped language has its help page, built beside the programs,
    // with the English page's sections, anchors, links within the page and
    // table rows, in the same order: a section added in English is missing
    // here until every language has it.
    void helpPagesHaveTheEnglishSections_data()
    {
        QTest::addColumn<QString>("language");
        for (const QString &l : std::as_const(m_languages))
            QTest::newRow(qPrintable(l)) << l;
    }
    void helpPagesHaveTheEnglishSections()
    {
        QFETCH(QString, language);
        auto read = [](const QString &path) {
            // A page that cannot be opened reads as empty text, which the check for a missing
            // translation below relies on.
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // The page's skeleton: headings with their ids, anchors, in-page
        // links, table rows and list items, in order.
        auto skeleton = [](const QString &html) {
            // Finds opening tags only. Group 1 is the tag's name, group 2 its first id or href,
            // empty if it has neither.
            static const QRegularExpression mark(QStringLiteral(
                "<(h[1-6]|table|tr|li|nav|a)\\b(?:[^>]*?\\b(?:id|href)=\"([^\"]*)\")?[^>]*>"));
            QStringList marks;
            for (auto it = mark.globalMatch(html); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                // For example, <h2 id="x"> becomes "h2 x", <a href="#x"> becomes "a #x" and a bare
                // <tr> becomes "tr ". A link that leaves the page becomes just "a", so it must
                // exist at that place but may lead elsewhere.
                const QString target = m.captured(2);
                // Links out of the page may differ; where they go within it may not.
                marks << m.captured(1) + (target.startsWith(QLatin1Char('#')) || m.captured(1) != QLatin1String("a")
                                              ? QLatin1Char(' ') + target
                                              : QString());
            }
            return marks;
        };
        const QString english = read(QStringLiteral(KV_SOURCE_DIR "/data/Help.html"));
        const QString page = QStringLiteral("Help_%1.html").arg(language);
        const QString translated = read(QStringLiteral(KV_SOURCE_DIR "/data/") + page);
        QVERIFY2(!translated.isEmpty(), qPrintable(QStringLiteral("data/%1 is missing").arg(page)));
        // The source folder having the page is not enough; the build must also have copied it
        // beside the programs.
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + QLatin1Char('/') + page));
        QVERIFY(translated.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
        // One look for all: the pages share their stylesheet.
        const QString sheet = QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"Help.css\">");
        QVERIFY(english.contains(sheet) && translated.contains(sheet));
        QVERIFY(QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/Help.css")));
        const QStringList want = skeleton(english);
        const QStringList have = skeleton(translated);
        // Keeps the comparison from passing on nothing: if the English page could not be read or
        // the pattern matched nothing, both skeletons could be empty and equal.
        QVERIFY(want.filter(QStringLiteral("h2 ")).size() >= 10);
        // Runs to the end of the longer list, and value() gives an empty string past the end of
        // the shorter one, so extra marks at the end fail too. A section missing in the middle
        // shifts all that follows; the first mark reported is where to look.
        for (qsizetype i = 0; i < qMax(want.size(), have.size()); ++i)
            QVERIFY2(want.value(i) == have.value(i),
                     qPrintable(QStringLiteral("data/%1 differs from data/Help.html at mark %2: \"%3\" where English has "
                                               "\"%4\" (same sections, anchors, rows and items in every language)")
                                    .arg(page)
                                    .arg(i + 1)
                                    .arg(have.value(i), want.value(i))));
    }

    // --help is composed from one text per option and paragraph: in every
    // language each option stands at the start of its line, in the same
    // order, and the lines are wrapped to the terminal's width.
    void cliHelpInTheLocalesLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("said");
        QTest::newRow("en") << "en_US.UTF-8" << "Usage: kestrovid-cli [options] PATH..." << "write beside each source";
        QTest::newRow("de") << "de_DE.UTF-8" << "Aufruf: kestrovid-cli [Optionen] PFAD..." << "neben jede Quelle schreiben";
        QTest::newRow("fr") << "fr_FR.UTF-8" << "Usage : kestrovid-cli [options] CHEMIN..." << "écrire à côté de chaque source";
    }
    void cliHelpInTheLocalesLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, firstLine);
        QFETCH(QString, said);
        const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/kestrovid-cli");
        auto help = [&](const QString &language) {
            const testsupport::ProgramResult r = testsupport::runProgram(
                cli, {QStringLiteral("--help")},
                {QStringLiteral("LANG=") + language, QStringLiteral("LC_ALL"), QStringLiteral("LANGUAGE"),
                 QStringLiteral("LC_MESSAGES")});
            // A failed run gives an empty list, which the checks below turn into a failure.
            return r.exitCode == 0 ? r.outLines() : QStringList();
        };
        // An option line has exactly two spaces before the dashes, so options mentioned in running
        // text or on deeper indented lines are not counted.
        static const QRegularExpression optionAt(QStringLiteral("^  (--[a-z-]+)"));
        auto options = [](const QStringList &lines) {
            QStringList found;
            for (const QString &line : lines)
                if (const QRegularExpressionMatch m = optionAt.match(line); m.hasMatch())
                    found << m.captured(1);
            return found;
        };
        const QStringList english = help(QStringLiteral("C"));
        const QStringList lines = help(lang);
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.first(), firstLine);
        QVERIFY2(lines.join(QLatin1Char(' ')).contains(said), qPrintable(lines.join(QLatin1Char('\n'))));
        // Makes sure the pattern still finds the options; two empty lists would compare as equal.
        QVERIFY(options(english).size() > 30);
        QCOMPARE(options(lines), options(english));
        // Counted in characters, not bytes, so accented letters do not make a line too long: 79 is
        // the most allowed.
        for (const QString &line : lines)
            QVERIFY2(line.size() < 80, qPrintable(line));
        // An option's text starts in the same column in every language.
        const qsizetype column = english.filter(QStringLiteral("  --recursive ")).value(0).indexOf(QStringLiteral("folders"));
        // Lines no longer than the column hold an option's name without text beside it and are
        // left out. In the others a space must stand just before the column and a character right
        // at it, so text that starts too early or too late fails.
        for (const QString &line : lines)
            if (optionAt.match(line).hasMatch() && line.size() > column)
                QVERIFY2(line.at(column - 1) == QLatin1Char(' ') && line.at(column) != QLatin1Char(' '), qPrintable(line));
    }
};

// Gives the program an application object with GUI support, where the command-line tests use the
// guiless form; statusWordsShownTranslated creates a delegate of the grid.
QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
