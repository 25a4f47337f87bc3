// Hears the maps the service offers (115) and a further address for one
// whose download failed (117). One listener at a time: each request for
// them makes its listener the one; not owned by the service. Records live
// only for the call.
#pragma once

#include "QC_HybridArray.h"

class QVH_OptionalContent;

class QVH_IOptionalContentsListener
{
public:
	virtual ~QVH_IOptionalContentsListener() {}
	// Never two entries of the same map hash (the first stays).
	virtual void ReceiveOptionalContents(const QC_HybridArray<QVH_OptionalContent, 4>& aContents) = 0;
	// A map hash of 0: no further address.
	virtual void ReceiveOptionalContentsRetry(const QVH_OptionalContent& aContent) = 0;
};
