#pragma once

#include <QFrame>
#include <QScrollArea>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <QWidget>

// Makes `page` a page that scrolls inside the room a tab strip gives it, asking for no height of
// its own; returns the widget to lay the page's controls on. The page should report its
// minimumSizeHint() as its sizeHint(), since a tab strip sizes itself by its pages' hints.
inline QWidget* scrollingContent(QWidget* page) {
    page->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    auto* content = new QWidget;
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    return content;
}
