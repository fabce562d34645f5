/*
 * Finds the serif that printed pages fall back on. Both weights of the copy beside the program are
 * loaded as application fonts, once, and the installed family is used when that fails.
 */
#include "platform/printfont.h"

#include "platform/printcanvas.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QList>
#include <QStringList>

QString LoadPrintSerif(const QString& folder)
{
    QList<int> loaded;
    for (const QString& weight : {QStringLiteral("Regular"), QStringLiteral("Bold")}) {
        const QString file = folder + QStringLiteral("/PrintSerif-") + weight + QStringLiteral(".otf");
        const int id = QFile::exists(file) ? QFontDatabase::addApplicationFont(file) : -1;
        // A weight that is missing or fails to load stops the loop, so Bold is never tried after
        // Regular fails.
        if (id < 0) break;
        loaded.append(id);
    }
    if (loaded.size() == 2) return QFontDatabase::applicationFontFamilies(loaded.first()).value(0);
    // When only one weight loaded, it is removed again.
    for (int id : loaded) QFontDatabase::removeApplicationFont(id);
    return QString();
}

QString PrintSerifFamily()
{
    static const QString family = [] {
        const QString copy = LoadPrintSerif(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
        return copy.isEmpty() ? kPrintFallbackFamily : copy;
    }();
    return family;
}
