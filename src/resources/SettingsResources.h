// Identifiers of the settings pages and the about box (templates 200-299, controls 2000-2999).
#pragma once
