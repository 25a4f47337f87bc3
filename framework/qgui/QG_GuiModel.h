// QG_GuiModel: the GUI's registry of model files. Each file gets one entry,
// shared by every widget (and screen) that names it, names compared ignoring
// case: one model instance on the file's template, playing its "STND"
// animation. The drawer holds a reference of every entry it registered
// (QG_GuiDrawer::AddModel) and releases it when it is destroyed; the last
// release deletes the entry and its instance. Main thread only.
#pragma once

#include "QC_Str.h"
#include "QC_Types.h"
#include "QG_DrawerMedia.h"

class QG_GuiModel : public QG_DrawerModel
{
public:
	// Makes the registry the drawer's way of opening models.
	static void Install();
	// The entry of the file with one more reference; null, with the line
	// "QG_GuiModel::GetModel failed to Get %s", when the model cannot be
	// loaded.
	static QG_GuiModel* GetModel(const char* aFileName);
	static bool PlayAnimation(QG_GuiModel* anEntry, u32 anAnimationId);
	static s32 GetCount();

	void Release() override;
	QR_MainObject* GetObject() override { return myObject; }

	QC_Str<char> myFileName;
	QG_GuiModel* myNext = nullptr;
	QG_GuiModel* myPrev = nullptr;
	s32 myReferenceCount = 1;
	s32 myNameHash = -1;
	QR_MainObject* myObject = nullptr; // owned

private:
	QG_GuiModel() = default;
	~QG_GuiModel() override;

	static QG_GuiModel* ourFirst;
};
