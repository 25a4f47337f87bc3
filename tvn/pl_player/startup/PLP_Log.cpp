/*
 * Sets up the shared GUI drawer first, then a log whose constructor and destructor maintain the
 * current-instance pointer.
 */
#include "PLP_Log.h"

#include "QC_Debug.h"
#include "QG_GuiDrawer.h"

PLP_Log* PLP_Log::ourInstance = nullptr;

PLP_Log* PLP_Log::Create(const char* aSkinFile)
{
	if (!QG_GuiDrawer::Create(aSkinFile))
		return nullptr;
	if (ourInstance)
		QC_LOG("Multiple PLP_Log::Create calls detected!");
	return new PLP_Log();
}

PLP_Log::PLP_Log()
{
	ourInstance = this;
}

PLP_Log::~PLP_Log()
{
	// Destroying an older log must not clear the pointer to a newer one.
	if (ourInstance == this)
		ourInstance = nullptr;
}

float PLP_Log::GetLineHeight() const
{
	const QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	return drawer ? drawer->GetFontLineHeight(0) : 0.0f;
}
