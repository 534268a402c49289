// The answer to an HttpRequest, handed to its callback on the main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpRequest;

class HttpResponse : public Ref {
public:
    /// Retains the request for the response's life.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return request_; }
    /// True when an HTTP answer arrived (whatever its status code); false
    /// for a network failure, a time-out or a refused URL.
    bool isSucceed() const { return succeed_; }
    /// The HTTP status code; 0 when no answer arrived.
    long getResponseCode() const { return responseCode_; }
    /// The body bytes.
    std::vector<char>* getResponseData() { return &data_; }
    const std::vector<char>& getResponseDataBytes() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    /// Why the transfer failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { responseCode_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setErrorBuffer(const std::string& error) { error_ = error; }

private:
    HttpRequest* request_;
    bool succeed_ = false;
    long responseCode_ = 0;
    std::vector<char> data_;
    std::string error_;
};

}  // namespace engine
