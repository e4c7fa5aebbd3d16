// The layers and areas of the source tree and the includes between them.
//
// Every folder under platform/, core/, stock/, customers/ and app/ that has
// a CMakeLists.txt with tervani_add_module is one module. A quoted include
// must name a header of the tree: a bare name from the file's own folder, or
// "<folder>/<file>" under its layer folder (app/ is included by bare name).
// An include from one module into another must point to a lower layer or, in
// the same layer, to a module the including one declares in DEPENDS (directly
// or through other declared modules); the modules of a layer depend on each
// other without cycles.

#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// One record per tervani_add_module call that moduleLesen finds. Looking up an unknown folder with
// module.value() yields a default record with no target, no dependencies and schicht 0, so it
// ranks like platform.
struct Modul {
    QString ordner; // relative to the source root, e.g. "core/routines"
    QString ziel;   // CMake target
    QStringList abhaengigkeiten;
    int schicht = 0;
};

const QStringList Schichten{QStringLiteral("platform"), QStringLiteral("core"), QStringLiteral("stock"),
                            QStringLiteral("customers"), QStringLiteral("app")};

// Only the first path segment counts, so "core/routines" gives 1. stock and customers share rank
// 2, which makes an include between them a same-layer one that has to be declared.
int schichtVon(const QString& ordner) {
    const QString wurzel = ordner.section(QLatin1Char('/'), 0, 0);
    if (wurzel == QLatin1String("platform")) return 0;
    if (wurzel == QLatin1String("core")) return 1;
    if (wurzel == QLatin1String("stock") || wurzel == QLatin1String("customers")) return 2;
    if (wurzel == QLatin1String("app")) return 3;
    return -1;
}

QString lesen(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

class IncludeMatrixTest : public QObject {
    Q_OBJECT

    QDir quelle;
    // moduleLesen fills both maps once, from initTestCase, and the tests only read them. The keys
    // here are paths relative to quelle; the second map leads from a target named in DEPENDS back
    // to such a key.
    QHash<QString, Modul> module;          // by folder
    QHash<QString, QString> ordnerVonZiel; // target → folder

    void moduleLesen() {
        // The argument text ends at the first closing parenthesis and may span lines, because [^)]
        // matches line breaks too. match() takes the first call in a CMakeLists.txt and no further
        // one.
        static const QRegularExpression aufruf(QStringLiteral(R"(tervani_add_module\s*\(([^)]*)\))"));
        for (const QString& schicht : Schichten) {
            QDirIterator it(quelle.filePath(schicht), {QStringLiteral("CMakeLists.txt")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString datei = it.next();
                const auto treffer = aufruf.match(lesen(datei));
                if (!treffer.hasMatch()) continue;
                Modul m;
                m.ordner = quelle.relativeFilePath(QFileInfo(datei).path());
                m.schicht = schichtVon(m.ordner);
                const QStringList worte = treffer.captured(1).split(QRegularExpression(QStringLiteral(R"(\s+)")),
                                                                    Qt::SkipEmptyParts);
                // Holds the last keyword seen; the words after it belong to it until the next
                // keyword. "NAME a DEPENDS tervani_b Qt6::Core" gives the target a and keeps
                // tervani_b as its one dependency.
                QString abschnitt;
                for (const QString& w : worte) {
                    if (w == QLatin1String("NAME") || w == QLatin1String("SOURCES") || w == QLatin1String("FORMS") ||
                        w == QLatin1String("DEPENDS") || w == QLatin1String("PRIVATE_DEPENDS") ||
                        w == QLatin1String("INCLUDE_ROOT")) {
                        abschnitt = w;
                    } else if (abschnitt == QLatin1String("NAME")) {
                        m.ziel = w;
                    } else if (abschnitt.endsWith(QLatin1String("DEPENDS")) && w.startsWith(QLatin1String("tervani_"))) {
                        // endsWith lets DEPENDS and PRIVATE_DEPENDS feed the same list, and the
                        // prefix test leaves out libraries from outside the tree.
                        m.abhaengigkeiten << w;
                    }
                }
                ordnerVonZiel.insert(m.ziel, m.ordner);
                module.insert(m.ordner, m);
            }
        }
    }

    // The folders a module reaches through its declared dependencies.
    QSet<QString> erreichbar(const QString& ordner) const {
        // Serves as result and as visited mark, so the walk ends even when dependencies form a
        // cycle. The starting folder is not put in; it turns up only if a dependency leads back to
        // it.
        QSet<QString> gesehen;
        QStringList offen{ordner};
        while (!offen.isEmpty()) {
            const QString o = offen.takeLast();
            for (const QString& ziel : module.value(o).abhaengigkeiten) {
                const QString n = ordnerVonZiel.value(ziel);
                if (!n.isEmpty() && !gesehen.contains(n)) {
                    gesehen.insert(n);
                    offen << n;
                }
            }
        }
        return gesehen;
    }

    // The module folder a file belongs to: the deepest module folder above it.
    QString modulVon(const QString& datei) const {
        // Climbs one folder at a time: "core/a/b/x.h" tries core/a/b, core/a and core, then path()
        // gives "." and the result is empty.
        QString o = QFileInfo(datei).path();
        while (!o.isEmpty() && o != QLatin1String(".")) {
            if (module.contains(o)) return o;
            o = QFileInfo(o).path();
        }
        return {};
    }

    // The file a quoted include names, relative to the source root, or empty.
    QString aufloesen(const QString& datei, const QString& include) const {
        // A file beside the including one wins over the layer folders. cleanPath matters for
        // modulVon, which climbs the path as text: "core/a/../x/y.h" has to become "core/x/y.h" to
        // be found in its own module.
        const QString nebenan = QFileInfo(datei).path() + QLatin1Char('/') + include;
        if (QFileInfo::exists(quelle.filePath(nebenan))) return QDir::cleanPath(nebenan);
        for (const QString& schicht : Schichten) {
            const QString p = schicht + QLatin1Char('/') + include;
            // Only an include with a folder part is looked up under the layer folders, and the
            // first hit in the order of Schichten counts. A bare name that is not beside the file
            // can still match directly under app/, which is tried last.
            if (schicht != QLatin1String("app") && include.contains(QLatin1Char('/')) &&
                QFileInfo::exists(quelle.filePath(p)))
                return p;
        }
        if (QFileInfo::exists(quelle.filePath(QStringLiteral("app/") + include))) return QStringLiteral("app/") + include;
        return {};
    }

private slots:
    void initTestCase() {
        quelle = QDir(qEnvironmentVariable("TERVANI_SOURCE_DIR"));
        QVERIFY(quelle.exists(QStringLiteral("cmake/Tervani.cmake")));
        moduleLesen();
        // Guards against a pattern that no longer matches the CMake files: with an empty table the
        // cycle test would loop over nothing and pass.
        QVERIFY(module.size() >= 8);
    }

    void includesPointDownOrToDeclaredModules() {
        // MultilineOption lets ^ match at each line start, so globalMatch finds the includes
        // throughout the file. Includes in angle brackets are not matched.
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                                QRegularExpression::MultilineOption);
        QStringList fehler;
        for (const QString& schicht : Schichten) {
            QDirIterator it(quelle.filePath(schicht), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString datei = quelle.relativeFilePath(it.next());
                const QString von = modulVon(datei);
                if (von.isEmpty()) {
                    fehler << datei + QStringLiteral(": in no module");
                    continue;
                }
                const QSet<QString> erlaubt = erreichbar(von);
                auto treffer = include.globalMatch(lesen(quelle.filePath(datei)));
                while (treffer.hasNext()) {
                    const QString inc = treffer.next().captured(1);
                    // uic and moc generate these files at build time, so they have no counterpart
                    // in the source tree to resolve.
                    if (inc.startsWith(QLatin1String("ui_")) || inc.endsWith(QLatin1String(".moc"))) continue;
                    const QString ziel = aufloesen(datei, inc);
                    if (ziel.isEmpty()) {
                        fehler << datei + QStringLiteral(": \"") + inc + QStringLiteral("\" names no header of the tree");
                        continue;
                    }
                    const QString nach = modulVon(ziel);
                    if (nach == von) continue;
                    // The rank alone decides only the upward case. Includes into the same or a
                    // lower layer both go on to the erlaubt check, so a core file (1) may use a
                    // platform header (0) only if its module reaches that module through its
                    // dependencies.
                    const int sv = module.value(von).schicht, sn = module.value(nach).schicht;
                    if (sn > sv)
                        fehler << datei + QStringLiteral(" includes ") + ziel + QStringLiteral(" of a higher layer");
                    else if (!erlaubt.contains(nach))
                        fehler << datei + QStringLiteral(" includes ") + ziel + QStringLiteral(", but ") +
                                      module.value(von).ziel + QStringLiteral(" does not depend on ") +
                                      module.value(nach).ziel;
                }
            }
        }
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

    void areasDependOnEachOtherWithoutCycles() {
        QStringList fehler;
        for (const Modul& m : std::as_const(module)) {
            if (m.schicht != 2) continue;
            for (const QString& ziel : m.abhaengigkeiten) {
                const QString n = ordnerVonZiel.value(ziel);
                // Looks for a way back from a direct dependency, so longer rings are found too:
                // with a -> b -> c -> a, erreichbar(b) contains a. Such a ring is reported once
                // for each of its three edges.
                if (module.value(n).schicht == 2 && erreichbar(n).contains(m.ordner))
                    fehler << m.ordner + QStringLiteral(" <-> ") + n;
            }
            for (const QString& ziel : m.abhaengigkeiten)
                if (module.value(ordnerVonZiel.value(ziel)).schicht > m.schicht)
                    fehler << m.ordner + QStringLiteral(" depends on the higher ") + ziel;
        }
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }
};

TERVANI_TEST_MAIN(IncludeMatrixTest)
#include "tst_includematrix.moc"
