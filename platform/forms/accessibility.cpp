// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/forms/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "platform/forms/image_control.h"
#include "platform/forms/shape_control.h"
#include "platform/forms/status_bar.h"

namespace forms {

namespace {

// The name of the dynamic property that holds the value text on the widget itself.
constexpr const char* kValueProperty = "forms_accessible_value";

// One of our controls as a reader sees it: the role of its kind, the widget's own name and
// description, and the value set for it.
class AccessibleControl : public QAccessibleWidget {
public:
    AccessibleControl(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    // Only the value is answered here; the name and description come from QAccessibleWidget, which
    // reads the widget's own accessibleName and accessibleDescription.
    [[nodiscard]] QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return accessible_value(widget());
        return QAccessibleWidget::text(kind);
    }
};

// Qt asks this factory for the objects it needs an interface for. Returning null for any other
// class or non-widget leaves them to Qt's other factories, and an ImageControl and a ShapeControl
// both get the Graphic role.
QAccessibleInterface* our_controls(const QString& class_name, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    if (class_name == QLatin1String(ImageControl::staticMetaObject.className())) {
        return new AccessibleControl(widget, QAccessible::Graphic);
    }
    if (class_name == QLatin1String(ShapeControl::staticMetaObject.className())) {
        return new AccessibleControl(widget, QAccessible::Graphic);
    }
    if (class_name == QLatin1String(StatusBar::staticMetaObject.className())) {
        return new AccessibleControl(widget, QAccessible::StatusBar);
    }
    return nullptr;
}

}  // namespace

void install_accessible_roles() {
    // A function-local static is initialised once, so repeated calls install the factory only the
    // first time.
    static const bool installed = [] {
        QAccessible::installFactory(our_controls);
        return true;
    }();
    (void)installed;
}

// A control whose value was never set has no property, and so reads as an empty string.
QString accessible_value(const QWidget* control) { return control->property(kValueProperty).toString(); }

void set_accessible_value(QWidget* control, const QString& value) {
    // The event is sent only after the property is stored, so a reader that asks for the value on
    // hearing it gets the new text.
    if (accessible_value(control) == value) return;
    control->setProperty(kValueProperty, value);
    QAccessibleValueChangeEvent event(control, value);
    QAccessible::updateAccessibility(&event);
}

void set_accessible_name(QWidget* control, const QString& name) {
    if (control->accessibleName() != name) control->setAccessibleName(name);  // Qt announces it
}

void set_accessible_description(QWidget* control, const QString& description) {
    if (control->accessibleDescription() != description) control->setAccessibleDescription(description);
}

}  // namespace forms
