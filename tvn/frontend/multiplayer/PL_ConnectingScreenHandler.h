// PL_ConnectingScreenHandler: "Connecting", shown while a join runs. It has
// no behaviour of its own: the join play mode reports the outcome. Main
// thread only.
#pragma once

#include "QG_Handler.h"

struct PL_FrontEndContext;

class PL_ConnectingScreenHandler : public QG_Handler
{
public:
	explicit PL_ConnectingScreenHandler(const PL_FrontEndContext& aContext);

	bool Activate() override { return true; }
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& /*anEvent*/) override { return true; }
	bool Update() override { return true; }
};
