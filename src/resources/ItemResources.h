// Identifiers of the item properties and icon picker dialogs (templates 300-399, controls 3000-3999).
#pragma once
