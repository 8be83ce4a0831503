// The task that asks the server for a CE structure alignment of two chains and loads its result:
// both structures and the alignment.
#pragma once

#include "app/network/CERequest.h"
#include "app/network/ServerRequestTask.h"

class CLoadAlignment : public CServerRequestTask {
public:
    void SetRequest(CCERequest* request) { m_pRequest = request; }

protected:
    bool BuildBody(std::string* body, std::string* refusal) override {
        if (!m_pRequest) return false;
        *body = m_pRequest->GetRequestBody(refusal);
        return true;
    }

private:
    CCERequest* m_pRequest = nullptr;
};
