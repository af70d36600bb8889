#include <QtTest>
class TestExchangeCabrillo : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestExchangeCabrillo)
#include "test_exchange_cabrillo.moc"
