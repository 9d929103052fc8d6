/*
 * Wraps a Form in a modal QDialog that takes its name, title, fixed size and font from the form,
 * with a FormView building its controls. When a handler sets the form's Result, the view's
 * ResultSet signal closes the dialog: accept for Ok, reject for anything else. MakeFormDialog
 * picks the dialog subclass from the form's design class name.
 */
#include "ui/form_dialog.h"

#include "ui/window_font.h"

namespace ztmca {

FormDialog::FormDialog(Form& form, FormHost& host, QWidget* parent)
    : QDialog(parent), form_(form), view_(new FormView(form, host, this, nullptr)) {
    setObjectName(QString::fromStdString(form.Name()));
    setWindowTitle(QString::fromStdString(form.Caption));
    setFixedSize(form.ClientWidth, form.ClientHeight);
    ApplyWindowFont(*this, form.BoldFont);
    // The view's constructor already synced before the font was applied, so this second pass
    // resizes the labels.
    view_->Sync();  // labels take their size in this font
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // A result other than Ok closes through the base reject, so the value the handler chose is
    // kept.
    connect(view_, &FormView::ResultSet, this, [this] {
        if (form_.Result == ModalResult::Ok)
            accept();
        else
            QDialog::reject();
    });
}

void FormDialog::reject() {
    // Cancel is filled in only when no handler has chosen a result.
    if (form_.Result == ModalResult::None) form_.Result = ModalResult::Cancel;
    QDialog::reject();
}

FormDialog* MakeFormDialog(Form& form, FormHost& host, QWidget* parent) {
    FormDialog* dialog = nullptr;
    // A class name not listed here gets the plain FormDialog.
    if (form.ClassName() == "TXMCA1SetUp")
        dialog = new TXMCA1SetUp(form, host, parent);
    else if (form.ClassName() == "TSXFMSetUp")
        dialog = new TSXFMSetUp(form, host, parent);
    else if (form.ClassName() == "TMcaAbout")
        dialog = new TMcaAbout(form, host, parent);
    else if (form.ClassName() == "TEditStd")
        dialog = new TEditStd(form, host, parent);
    else
        dialog = new FormDialog(form, host, parent);
    // The set-up dialogs have a title bar without buttons: they end by OK, Cancel or Esc.
    if (form.ClassName() == "TXMCA1SetUp" || form.ClassName() == "TSXFMSetUp")
        dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    return dialog;
}

}  // namespace ztmca
