// Told when a deployable it placed is destroyed (its health reached 0),
// before the players hear of the removal: the support ability that placed
// the deployable forgets its id, so that its own removal request does not
// meet the deployable a second time. Main thread only.
#pragma once

#include "QC_Types.h"

class TVNG_IDeployableObservable
{
public:
	virtual ~TVNG_IDeployableObservable() = default;
	virtual void DeployableDestroyed(u32 aDeployableId) = 0;
};
