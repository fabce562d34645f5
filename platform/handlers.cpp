#include "platform/handlers.h"

#include "platform/dialogs.h"
#include "platform/errors.h"

void RunGuarded(void (*body)(void*), void* context) noexcept
{
    // The message box itself must not let an error escape either.
    auto report = [](const QString& text) noexcept {
        try {
            ShowMessage(text);
        } catch (...) {
        }
    };
    try {
        body(context);
    } catch (const AppError& e) {
        report(e.message());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    } catch (...) {
        report(QStringLiteral("不明なエラーが発生しました"));
    }
}
