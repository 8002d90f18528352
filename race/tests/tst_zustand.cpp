/*
 * Checks that lane 1's best lap in a fresh data module is 10000.
 */
#include "Daten.h"
#include "ZkTest.h"

class TstZustand : public QObject {
    Q_OBJECT
private slots:
    void leer() { QCOMPARE(Daten.BestRunde[1], 10000.0); }
};

ZK_TEST_MAIN(TstZustand)
#include "tst_zustand.moc"
