/*
 * Builds a form for a Cabrillo header, with text boxes for free fields and combo boxes for the
 * category fields. Their starting values come from a default CabrilloHeader and the station's
 * callsign and locator. header() collects the form into a CabrilloHeader. On Export, its problem()
 * check runs before any file is touched, and then writeCabrillo writes the contest log to the
 * chosen file. The status label reports the QSO count when the dialog opens and the result of each
 * export, and exported() is sent only after a successful write.
 */
#include "exchange/ui/CabrilloHeaderDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "exchange/ui/FileChooser.h"
#include "logbook/Logbook.h"
#include "widgets/ControlFactory.h"

CabrilloHeaderDialog::CabrilloHeaderDialog(const QString& contestLogPath,
                                           const QString& stationCallsign,
                                           const QString& stationLocator, QWidget* parent)
    : QDialog(parent), contestLogPath_(contestLogPath) {
    setObjectName(QStringLiteral("CabrilloExport"));
    setWindowTitle(QStringLiteral("Cabrillo Export"));
    // A default-constructed header supplies each combo's starting value, so the form and the
    // command-line tool start from the same defaults.
    const CabrilloHeader defaults;
    auto* form = new QFormLayout;
    // Each helper appends a row to form, which is captured by reference, so the order of the calls
    // below is the order of the rows.
    auto text = [&](const QString& objectName, const QString& caption, const QString& value) {
        QLineEdit* box = ControlFactory::box(objectName, caption);
        box->setText(value);
        ControlFactory::addRow(form, caption, box);
        return box;
    };
    auto combo = [&](const QString& objectName, const QString& caption, const QStringList& values,
                     const QString& current) {
        QComboBox* c = choice(objectName, caption, values, current);
        ControlFactory::addRow(form, caption, c);
        return c;
    };
    // The contest name starts empty, so problem() decides whether an export can go ahead without
    // one.
    contest_ = text(QStringLiteral("cabrilloContest"), QStringLiteral("Contest"), QString());
    callsign_ =
        text(QStringLiteral("cabrilloCallsign"), QStringLiteral("Callsign"), stationCallsign);
    operator_ = combo(QStringLiteral("cabrilloOperator"), QStringLiteral("Category operator"),
                      CabrilloCategories::operatorValues(), defaults.categoryOperator);
    assisted_ = combo(QStringLiteral("cabrilloAssisted"), QStringLiteral("Category assisted"),
                      CabrilloCategories::assistedValues(), defaults.categoryAssisted);
    band_ = combo(QStringLiteral("cabrilloBand"), QStringLiteral("Category band"),
                  CabrilloCategories::bandValues(), defaults.categoryBand);
    mode_ = combo(QStringLiteral("cabrilloMode"), QStringLiteral("Category mode"),
                  CabrilloCategories::modeValues(), defaults.categoryMode);
    power_ = combo(QStringLiteral("cabrilloPower"), QStringLiteral("Category power"),
                   CabrilloCategories::powerValues(), defaults.categoryPower);
    station_ = combo(QStringLiteral("cabrilloStation"), QStringLiteral("Category station"),
                     CabrilloCategories::stationValues(), defaults.categoryStation);
    transmitter_ =
        combo(QStringLiteral("cabrilloTransmitter"), QStringLiteral("Category transmitter"),
              CabrilloCategories::transmitterValues(), defaults.categoryTransmitter);
    qsoMode_ = combo(QStringLiteral("cabrilloQsoMode"), QStringLiteral("QSO mode"),
                     CabrilloCategories::qsoModeValues(), defaults.qsoMode);
    locator_ =
        text(QStringLiteral("cabrilloLocator"), QStringLiteral("Grid locator"), stationLocator);
    name_ = text(QStringLiteral("cabrilloName"), QStringLiteral("Name"), QString());
    email_ = text(QStringLiteral("cabrilloEmail"), QStringLiteral("E-mail"), QString());
    operators_ = text(QStringLiteral("cabrilloOperators"), QStringLiteral("Operators"), QString());
    soapbox_ = text(QStringLiteral("cabrilloSoapbox"), QStringLiteral("Soapbox"), QString());
    file_ = new FileChooser(FileChooser::Kind::Save, QStringLiteral("cabrilloFile"),
                            QStringLiteral("Cabrillo file"),
                            QStringLiteral("Cabrillo files (*.cbr *.log)"));
    const QFileInfo log(contestLogPath);
    // The default output sits beside the contest log with the last suffix replaced by .cbr, so
    // "field.day.log" becomes "field.day.cbr".
    file_->setPath(log.absolutePath() + u'/' + log.completeBaseName() + QStringLiteral(".cbr"));
    ControlFactory::addRow(form, QStringLiteral("Cabrillo file"), file_);

    // The count is read once when the dialog is built and is replaced by the first export's
    // message.
    status_ = ControlFactory::label(
        QStringLiteral("cabrilloStatus"),
        QStringLiteral("%1 QSOs in the contest log").arg(Logbook(contestLogPath).count()));
    status_->setWordWrap(true);
    auto* run = ControlFactory::button(QStringLiteral("cabrilloRun"), QStringLiteral("Export"));
    auto* close = ControlFactory::button(QStringLiteral("cabrilloClose"), QStringLiteral("Close"));
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(run, QDialogButtonBox::ActionRole);
    buttons->addButton(close, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(status_);
    layout->addWidget(buttons);
    connect(run, &QPushButton::clicked, this, &CabrilloHeaderDialog::exportNow);
    // Close rejects the dialog even after an export; listeners should use exported().
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Fills a combo box and selects current. For a non-editable box, a value that is not among the
// items changes nothing, so the first item stays selected.
QComboBox* CabrilloHeaderDialog::choice(const QString& objectName, const QString& caption,
                                        const QStringList& values, const QString& current) {
    auto* c = ControlFactory::named(new QComboBox, objectName, caption);
    c->addItems(values);
    c->setCurrentText(current);
    return c;
}

// Text boxes are trimmed, but combo values are taken as listed, since they can only be one of the
// given items.
CabrilloHeader CabrilloHeaderDialog::header() const {
    CabrilloHeader h;
    h.contest = contest_->text().trimmed();
    h.callsign = callsign_->text().trimmed();
    h.categoryOperator = operator_->currentText();
    h.categoryAssisted = assisted_->currentText();
    h.categoryBand = band_->currentText();
    h.categoryMode = mode_->currentText();
    h.categoryPower = power_->currentText();
    h.categoryStation = station_->currentText();
    h.categoryTransmitter = transmitter_->currentText();
    h.qsoMode = qsoMode_->currentText();
    h.gridLocator = locator_->text().trimmed();
    h.name = name_->text().trimmed();
    h.email = email_->text().trimmed();
    h.operators = operators_->text().trimmed();
    h.soapbox = soapbox_->text().trimmed();
    return h;
}

void CabrilloHeaderDialog::setOutputPath(const QString& path) {
    file_->setPath(path);
}

void CabrilloHeaderDialog::exportNow() {
    const CabrilloHeader h = header();
    // The header is validated before the file path, so a bad header is reported even when no file
    // is chosen.
    if (const QString problem = h.problem(); !problem.isEmpty()) {
        ControlFactory::setCaption(status_, QStringLiteral("Not written: ") + problem);
        return;
    }
    if (file_->path().isEmpty()) {
        ControlFactory::setCaption(status_, QStringLiteral("Choose the Cabrillo file to write"));
        return;
    }
    // The contest log is opened again for each export, so QSOs added since the dialog opened are
    // included.
    const CabrilloResult r = writeCabrillo(Logbook(contestLogPath_), h, file_->path());
    if (!r.ok()) {
        ControlFactory::setCaption(status_, r.error);
        return;
    }
    QString text = QStringLiteral("%1 QSOs written to %2").arg(r.written).arg(file_->path());
    // On success the notes share the status label below the summary line, because this dialog has
    // no separate notes box.
    if (!r.notes.isEmpty()) {
        text += u'\n' + r.notes.join(u'\n');
    }
    ControlFactory::setCaption(status_, text);
    emit exported(file_->path(), r.written);
}
