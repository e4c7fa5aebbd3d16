// The one object of change signals, answers and window views: a view is found
// by its type while it lives, the newest first; an answer without a provider
// is none; signals reach whoever follows them.
#include "TestMain.h"

#include "events/Ereignisse.h"

#include <QSignalSpy>
#include <memory>

namespace {

// TSicht is a virtual base of both view types, so an object deriving from both holds one TSicht
// and its pointer converts to TSicht* without ambiguity.
class SichtA : public virtual TSicht {
public:
    virtual int nummer() const = 0;
};
class SichtB : public virtual TSicht {};

// One window under two view types. The number tells two live instances apart, because both answer
// to the same type in the lookup.
class FensterAB : public SichtA, public SichtB {
public:
    explicit FensterAB(int n) : m_n(n) {}
    int nummer() const override { return m_n; }

private:
    int m_n;
};

} // namespace

// The cases share the one object from instanz(), so what a case registers outlives it unless taken
// back. The first case therefore ends with no view listed.
class TestEreignisse : public QObject {
    Q_OBJECT
private slots:
    void sichtNachTypSolangeSieLebt() {
        TEreignisse& e = TEreignisse::instanz();
        QVERIFY(!e.sicht<SichtA>());
        {
            // The inner block makes erstes die at its closing brace while it is still registered.
            // The lookups after the brace depend on that.
            FensterAB erstes(1);
            e.sichtAnmelden(&erstes);
            e.sichtAnmelden(&erstes); // listed once
            // The two bases lie at different places inside the window, so each lookup has to
            // return the pointer adjusted to the type asked for.
            QCOMPARE(e.sicht<SichtA>(), static_cast<SichtA*>(&erstes));
            QCOMPARE(e.sicht<SichtB>(), static_cast<SichtB*>(&erstes));
            auto zweites = std::make_unique<FensterAB>(2);
            e.sichtAnmelden(zweites.get());
            QCOMPARE(e.sicht<SichtA>()->nummer(), 2);
            zweites.reset(); // a destroyed window leaves by itself
            QCOMPARE(e.sicht<SichtA>()->nummer(), 1);
            // Signing off once empties the lookup although the window was registered twice: the
            // second registration added no further entry.
            e.sichtAbmelden(&erstes);
            QVERIFY(!e.sicht<SichtA>());
            e.sichtAnmelden(&erstes);
        }
        QVERIFY(!e.sicht<SichtA>());
        QVERIFY(!e.sicht<SichtB>());
        // A null view is accepted and leaves the lookup empty.
        e.sichtAnmelden(nullptr);
        QVERIFY(!e.sicht<SichtA>());
    }

    void antwortenMitUndOhneAnbieter() {
        TEreignisse& e = TEreignisse::instanz();
        QVERIFY(!e.infozeilenfarben());
        QVERIFY(!e.palettenEinheitText());
        QVERIFY(!e.umrechnungsfaktorText());
        e.infozeilenfarbenAnbieten([] { return TEreignisse::Farbpaar{Qt::yellow, Qt::black}; });
        e.palettenEinheitTextAnbieten([] { return QStringLiteral("4"); });
        e.umrechnungsfaktorTextAnbieten([] { return QStringLiteral("1,95583"); });
        QCOMPARE(e.infozeilenfarben(), std::optional(TEreignisse::Farbpaar{Qt::yellow, Qt::black}));
        QCOMPARE(e.palettenEinheitText(), std::optional(QStringLiteral("4")));
        QCOMPARE(e.umrechnungsfaktorText(), std::optional(QStringLiteral("1,95583")));
        // An empty function takes the provider back, and the answer is an empty optional again, as
        // it was before the registration.
        e.infozeilenfarbenAnbieten(nullptr);
        e.palettenEinheitTextAnbieten(nullptr);
        e.umrechnungsfaktorTextAnbieten(nullptr);
        QVERIFY(!e.infozeilenfarben());
        QVERIFY(!e.palettenEinheitText());
    }

    void signaleErreichenIhreFolger() {
        TEreignisse& e = TEreignisse::instanz();
        // A spy counts from its construction on, so all four are set up before the first emit.
        QSignalSpy lagerort(&e, &TEreignisse::lagerortGewechselt);
        QSignalSpy bewegungen(&e, &TEreignisse::lagerortWarenbewegungenVeraltet);
        QSignalSpy stueckliste(&e, &TEreignisse::stuecklistenArtikelGewechselt);
        QSignalSpy statistik(&e, &TEreignisse::artikelstatistikVeraltet);
        emit e.lagerortGewechselt();
        emit e.stuecklistenArtikelGewechselt();
        emit e.stuecklistenArtikelGewechselt();
        QCOMPARE(lagerort.count(), 1);
        // The zero counts show that a change of lagerort does not raise the signal for its
        // bewegungen by itself. The two emits of stuecklistenArtikelGewechselt arrive as two, not
        // merged into one.
        QCOMPARE(bewegungen.count(), 0);
        QCOMPARE(stueckliste.count(), 2);
        QCOMPARE(statistik.count(), 0);
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included after the class.
TERVANI_TEST_MAIN(TestEreignisse)
#include "tst_ereignisse.moc"
