/*
 * Keeps loaded models in a doubly linked list and counts the users of each. GetModel searches the
 * list first and builds an entry only on a miss; Release undoes one GetModel. Install must run
 * before the drawer can open models through this list.
 */
#include "QG_GuiModel.h"

#include "QC_Ascii.h"
#include "QC_Debug.h"
#include "QR_MainObject.h"
#include "QR_TemplateObject.h"

#include <new>

QG_GuiModel* QG_GuiModel::ourFirst = nullptr;

void QG_GuiModel::Install()
{
	QG_DrawerModel::ourGetModel = [](const char* aFileName) -> QG_DrawerModel* { return GetModel(aFileName); };
}

QG_GuiModel* QG_GuiModel::GetModel(const char* aFileName)
{
	// A null name becomes empty, which loads no template and ends in the failure path with a
	// printable name.
	const char* name = aFileName ? aFileName : "";
	for (QG_GuiModel* entry = ourFirst; entry; entry = entry->myNext)
		if (QC_CompareNoCase(entry->myFileName.GetText(), name) == 0)
		{
			++entry->myReferenceCount;
			return entry;
		}
	QR_TemplateObject* modelTemplate = name[0] ? QR_TemplateObject::GetTemplate(name, QR_LOADFLAG_ALL) : nullptr;
	QG_GuiModel* entry = modelTemplate ? new (std::nothrow) QG_GuiModel : nullptr;
	if (entry)
		entry->myObject = new (std::nothrow) QR_MainObject(modelTemplate);
	if (!entry || !entry->myObject)
	{
		QC_LOG("QG_GuiModel::GetModel failed to Get %s", name);
		// The entry is not linked yet, so a plain delete is enough.
		delete entry;
		if (modelTemplate)
			QR_TemplateObject::Release(modelTemplate);
		return nullptr;
	}
	(void)entry->myObject->PlayAnimation(QR_MakeAnimationId("STND"), -1, false, true);
	// The instance holds its own reference.
	QR_TemplateObject::Release(modelTemplate);
	entry->myFileName = name;
	entry->myNext = ourFirst;
	if (ourFirst)
		ourFirst->myPrev = entry;
	ourFirst = entry;
	return entry;
}

bool QG_GuiModel::PlayAnimation(QG_GuiModel* anEntry, u32 anAnimationId)
{
	return anEntry && anEntry->myObject && anEntry->myObject->PlayAnimation(anAnimationId, -1, false, true);
}

s32 QG_GuiModel::GetCount()
{
	s32 count = 0;
	for (const QG_GuiModel* entry = ourFirst; entry; entry = entry->myNext)
		++count;
	return count;
}

void QG_GuiModel::Release()
{
	// Two GetModel calls for one file give a count of 2: the first Release leaves 1 and returns,
	// the second reaches 0 and unlinks.
	if (--myReferenceCount > 0)
		return;
	if (myPrev)
		myPrev->myNext = myNext;
	else if (ourFirst == this)
		ourFirst = myNext;
	if (myNext)
		myNext->myPrev = myPrev;
	delete this;
}

QG_GuiModel::~QG_GuiModel()
{
	delete myObject;
}
