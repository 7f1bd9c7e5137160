#include "screens/ToastHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/SchemaBuilder.h"
#include "engine/ui/Text.h"

ToastHandler* ToastHandler::Instance = nullptr;

void ToastHandler::describe(engine::SchemaBuilder<ToastHandler>& s) {
    s.field("ToastTxt", &ToastHandler::ToastTxt)
        .field("HideAfter", &ToastHandler::HideAfter)
        .method("ShowToast", &ToastHandler::ShowToast)
        .method("Hide", &ToastHandler::Hide);
}


void ToastHandler::ShowToast(const std::string& msg) {
    if (ToastTxt) ToastTxt->text = msg;
    gameObject().setActive(false);
    gameObject().setActive(true);
    cancelInvoke("Hide");
    invoke("Hide", HideAfter);
}

void ToastHandler::Hide() { gameObject().setActive(false); }
