// TVNVORN_ILicenceListener: hears how a pass of the terms screen
// (TVNVORN_LicenceScreenHandler) ended. Called once per pass, on the main
// thread, from the terms screen's update or input.
#pragma once

#include "QC_Types.h"

class TVNVORN_ILicenceListener
{
public:
	enum : u32
	{
		RESULT_ACCEPTED = 0, // every text accepted
		RESULT_DECLINED = 1,
		RESULT_TIMED_OUT = 2,
		RESULT_DOWNLOAD_FAILED = 3, // a text could not be downloaded
	};

	virtual ~TVNVORN_ILicenceListener() = default;
	virtual void LicenceResult(u32 aResult) = 0;
};
