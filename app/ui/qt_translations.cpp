#include "app/ui/qt_translations.h"

#include "gamedb/text/phrase_table.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {
// The toolkit's catalogue of the language is a child of the application object, by this name: the
// application owns it, and it is found there again to be replaced.
const char* const kCatalogueName = "vq_qt_catalogue";

// The catalogue of each language; the Portuguese of the phrase table is Brazil's.
const char* CatalogueOf(int language) {
    switch (language) {
    case langRussian:
        return "qtbase_ru";
    case langPortuguese:
        return "qtbase_pt_BR";
    case langFrench:
        return "qtbase_fr";
    case langItalian:
        return "qtbase_it";
    default:
        return nullptr;
    }
}
} // namespace

bool LoadQtTranslations(int language) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return false;
    if (auto* old = app->findChild<QTranslator*>(kCatalogueName, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const char* catalogue = CatalogueOf(ValidLanguage(language));
    if (!catalogue) return true; // the toolkit speaks English by itself
    auto* t = new QTranslator(app);
    if (!t->load(catalogue, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    t->setObjectName(kCatalogueName);
    QCoreApplication::installTranslator(t);
    return true;
}
