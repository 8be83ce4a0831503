// The task that asks the server's Marlind service for a modelled structure and loads its result.
#pragma once

#include "app/network/MarlindRequest.h"
#include "app/network/ServerRequestTask.h"

class CLoadMarlindData : public CServerRequestTask {
public:
    void SetRequest(CMarlindRequest* request) { m_pRequest = request; }

protected:
    bool BuildBody(std::string* body, std::string* refusal) override {
        if (!m_pRequest) return false;
        *body = m_pRequest->GetRequestBody(refusal);
        return true;
    }

private:
    CMarlindRequest* m_pRequest = nullptr;
};
