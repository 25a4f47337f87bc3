// Hears the results of a profile search by name (QVH_Messaging::FindProfiles):
// each matching profile once its record is cached, then the end. Set by the
// search; not owned by the service.
#pragma once

class QVH_Profile;

class QVH_IProfileSearchResultsListener
{
public:
	virtual ~QVH_IProfileSearchResultsListener() {}
	virtual void ReceiveMatchingProfile(const QVH_Profile& aProfile) = 0;
	// aFoundFlag: the service announced at least one result.
	virtual void NoMoreMatchingProfilesFound(bool aFoundFlag) = 0;
};
