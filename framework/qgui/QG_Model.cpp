#include "QG_Model.h"

#include "QC_Debug.h"
#include "QG_GuiDrawer.h"
#include "QG_WidgetDefinition.h"

namespace
{
	constexpr f32 locRadians = 0.017453292f;
}

QG_Model::QG_Model(s32 anId, QG_Gui* aGui) : QG_Button(anId, aGui) {}

bool QG_Model::Init(const QG_WidgetDefinition& aDefinition)
{
	QG_WidgetDefinition definition = aDefinition;
	definition.myHAlign = "CENTER";
	definition.myVAlign = "CENTER";
	(void)QG_Button::Init(definition);
	myModelPosition[0] = aDefinition.myModelX;
	myModelPosition[1] = aDefinition.myModelY;
	myModelPosition[2] = aDefinition.myModelZ;
	myHeading = aDefinition.myModelHeading * locRadians;
	myCameraPitch = aDefinition.myCameraPitch * locRadians;
	myCameraFov = aDefinition.myCameraFOV * locRadians;
	if (!aDefinition.myModel.IsEmpty() &&
		!SetModel(aDefinition.myModel.GetText(), myModelPosition, aDefinition.myModelHeading,
			aDefinition.myCameraPitch, aDefinition.myCameraFOV))
	{
		QC_ERROR("QG_Model::Init(): failed to set model '%s'", aDefinition.myModel.GetText());
		return false;
	}
	return true;
}

bool QG_Model::SetModel(const char* aFileName, const f32 aPosition[3], f32 aHeading, f32 aPitch, f32 aFieldOfView)
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	myModelIndex = drawer ? drawer->AddModel(aFileName) : -1;
	if (myModelIndex == -1)
		return false;
	for (s32 i = 0; i < 3; ++i)
		myModelPosition[i] = aPosition[i];
	myHeading = aHeading * locRadians;
	myCameraPitch = aPitch * locRadians;
	myCameraFov = aFieldOfView * locRadians;
	myModelColor = 0xFFFFFFFF;
	myUseOrientationFlag = false;
	return true;
}

void QG_Model::Draw()
{
	QG_GuiDrawer* drawer = QG_GuiDrawer::GetInstance();
	if (!drawer || GetState() == STATE_HIDDEN)
		return;
	const f32 rect[4] = {myX, myY, myX + GetWidth(), myY + GetHeight()};
	const bool disabledFlag = GetState() == STATE_DISABLED;
	DrawPictureBackground(rect);
	if (myModelIndex != -1)
	{
		const u32 color = disabledFlag ? myModelColor & 0x80FFFFFF : myModelColor;
		const u32 ambient = myAmbientFlag ? myAmbientColor : 0x4F4F4F;
		if (!myUseOrientationFlag)
			drawer->DrawModel(rect, myModelPosition, myModelIndex, myHeading, myCameraPitch, myCameraFov, color,
				ambient, nullptr);
		else
			drawer->DrawModelWithMatrix(myModelPosition, rect, myModelIndex, myOrientation, myCameraPitch,
				myCameraFov, color, ambient);
	}
	DrawText();
}
