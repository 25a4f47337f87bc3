// QG_Model ("PLP_Model"): a button that shows a 3D model in its rectangle
// (a unit portrait, a turning vehicle). The model file is registered once
// with the drawer (QG_GuiDrawer::AddModel, through the registry QG_GuiModel);
// every frame the widget queues a model command at its place, turned by its
// heading or by a full orientation matrix, half transparent when disabled.
// Angles are stored in radians; GUI files give them in degrees.
#pragma once

#include "QG_Button.h"

class QG_Model : public QG_Button
{
public:
	QG_Model(s32 anId, QG_Gui* aGui);

	// The button with centred text, then the model of "myModel" (false, with
	// the error "QG_Model::Init(): failed to set model '%s'", when it cannot
	// be registered).
	bool Init(const QG_WidgetDefinition& aDefinition);
	using QG_Widget::Setup;
	bool Setup(const QG_WidgetDefinition& aDefinition) { return Init(aDefinition); }
	// Registers the file with the drawer; angles in degrees. False when the
	// drawer has no model for it.
	bool SetModel(const char* aFileName, const f32 aPosition[3], f32 aHeading, f32 aPitch, f32 aFieldOfView);
	// The background in the button state's look, the model, then the button's text.
	void Draw() override;

	f32 myHeading = 0.0f;
	f32 myModelPosition[3] = {};
	f32 myOrientation[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
	bool myUseOrientationFlag = false;
	f32 myCameraPitch = 0.0f;
	f32 myCameraFov = 1.5707963f;
	u32 myModelColor = 0xFFFFFFFF;
	u32 myAmbientColor = 0;
	bool myAmbientFlag = false;
	s32 myModelIndex = -1;
};
