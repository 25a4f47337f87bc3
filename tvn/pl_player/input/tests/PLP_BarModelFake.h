// The tests' GUI models for the UI handler's domination bar: every file name
// gives one model without an instance, so the drawer keeps it and draws
// nothing (the recording renderer has no shaders to load real models with).
#pragma once

#include "QG_DrawerMedia.h"

class PLP_BarModelFake : public QG_DrawerModel
{
public:
	void Release() override {}
	QR_MainObject* GetObject() override { return nullptr; }

	// Makes the drawers' model look-up hand out the fake model.
	static void Install()
	{
		QG_DrawerModel::ourGetModel = [](const char*) -> QG_DrawerModel* {
			// Never deleted: drawers that outlive a test still hold it.
			static PLP_BarModelFake* const ourModel = new PLP_BarModelFake;
			return ourModel;
		};
	}
};
