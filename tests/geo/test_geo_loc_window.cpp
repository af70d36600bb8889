#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include "geo/ui/Loc.h"
#include "geo/Pelkor.h"

class TestGeoLocWindow : public QObject {
    Q_OBJECT
private slots:
    void decimalDegreesBecomeALocatorAndAreSent() {
        Pelkor pelkor;
        Loc loc(pelkor);
        QCOMPARE(loc.objectName(), QStringLiteral("Loc"));
        QCOMPARE(loc.windowTitle(), QStringLiteral("Location"));
        QVERIFY(loc.windowFlags() & Qt::WindowStaysOnTopHint);
        auto* latitude = loc.findChild<QLineEdit*>("LatitudeBox");
        auto* longitude = loc.findChild<QLineEdit*>("LongitudeBox");
        auto* locator = loc.findChild<QLineEdit*>("LocatorBox");
        auto* send = loc.findChild<QPushButton*>("SendToLocator");
        QVERIFY(latitude && longitude && locator && send);
        QCOMPARE(latitude->toolTip(), QStringLiteral("N/S latitude in Dec Degrees"));
        QCOMPARE(longitude->toolTip(), QStringLiteral("E/W Longitude in Dec Degrees"));
        QCOMPARE(send->text(), QStringLiteral("Send to LOCATOR"));
        QCOMPARE(send->accessibleName(), QStringLiteral("Send to LOCATOR"));

        QSignalSpy sent(&loc, &Loc::locatorSent);
        QSignalSpy finished(&loc, &QDialog::finished);
        loc.show();
        QVERIFY(QTest::qWaitForWindowExposed(&loc));

        QTest::keyClicks(latitude, "55,6458");
        QTest::keyClick(latitude, Qt::Key_Return);
        QCOMPARE(latitude->text(), QStringLiteral("55.6458"));
        QCOMPARE(loc.focusWidget(), longitude);
        QTest::keyClicks(longitude, "12,625");
        QTest::keyClick(longitude, Qt::Key_Return);
        QCOMPARE(longitude->text(), QStringLiteral("12.625"));
        QCOMPARE(locator->text(), QStringLiteral("JO65HP"));
        QVERIFY(loc.isVisible());  // Enter in a box never presses the button
        QCOMPARE(sent.count(), 0);

        QTest::mouseClick(send, Qt::LeftButton);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sent.at(0).at(0).toString(), QStringLiteral("JO65HP"));
        QVERIFY(!loc.isVisible());
        QCOMPARE(finished.count(), 1);
    }

    void openingResetsComponentAndBoxes() {
        Pelkor pelkor;
        Loc loc(pelkor);
        loc.show();
        auto* latitude = loc.findChild<QLineEdit*>("LatitudeBox");
        auto* locator = loc.findChild<QLineEdit*>("LocatorBox");
        latitude->setText("12");
        locator->setText("JO65HP");
        loc.close();
        pelkor.setFromLocator("JO65HP");
        pelkor.setLatitude("10");
        pelkor.setLongitude("10");

        QSignalSpy finished(&loc, &QDialog::finished);
        loc.show();
        QVERIFY(latitude->text().isEmpty());
        QVERIFY(locator->text().isEmpty());
        QVERIFY(pelkor.FromLocator().isEmpty());
        QVERIFY(pelkor.GridLocator().isEmpty());
        // Closing by any means reports it, so the main window can take the focus back.
        QTest::keyClick(&loc, Qt::Key_Escape);
        QVERIFY(!loc.isVisible());
        QCOMPARE(finished.count(), 1);
    }

    void uncheckedInputShowsWhatTheComponentGives() {
        Pelkor pelkor;
        Loc loc(pelkor);
        loc.show();
        auto* latitude = loc.findChild<QLineEdit*>("LatitudeBox");
        auto* longitude = loc.findChild<QLineEdit*>("LongitudeBox");
        auto* locator = loc.findChild<QLineEdit*>("LocatorBox");
        QTest::keyClicks(latitude, "north");
        QTest::keyClick(latitude, Qt::Key_Return);
        QTest::keyClicks(longitude, "-72,727");
        QTest::keyClick(longitude, Qt::Key_Return);
        QCOMPARE(locator->text(), QString());
        latitude->setText("41.714");
        QTest::keyClick(latitude, Qt::Key_Return);
        QTest::keyClick(longitude, Qt::Key_Return);
        QCOMPARE(locator->text(), QStringLiteral("FN31PR"));
    }
};

QTEST_MAIN(TestGeoLocWindow)
#include "test_geo_loc_window.moc"
