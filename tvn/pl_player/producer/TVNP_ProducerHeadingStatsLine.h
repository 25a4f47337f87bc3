// TVNP_ProducerHeadingStatsLine: the heading line of the producer's
// statistics table (the team names): drawn as a default line, in the
// overlay's heading font for the label, on a dark background, with a larger
// gap below.
//
// Main thread only.
#pragma once

#include "TVNP_ProducerDefaultStatsLine.h"

class TVNP_ProducerHeadingStatsLine : public TVNP_ProducerDefaultStatsLine
{
public:
	void TakeFonts() override;

protected:
	TVNP_ProducerHeadingStatsLine();
};
