#include <QtTest>
class TestMorvikLogCli : public QObject {
    Q_OBJECT
};
QTEST_GUILESS_MAIN(TestMorvikLogCli)
#include "test_morvik_log_cli.moc"
