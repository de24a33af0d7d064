/*
 * Runs HTTP requests through libcurl's multi interface on a worker thread, while the callbacks
 * stay with the calling thread. send() files the callback under a new id and queues a job; run()
 * turns the job into a Transfer, which onBody() and onHeader() fill as data arrives. The finished
 * response goes through a second queue to deliver(), which finds its callback by id. The queues
 * and the stop flag are shared under the mutex, and a cancelled request is recognised by its
 * missing callback.
 */
#include "platform/net_curl/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

#include "platform/services/log.hpp"

namespace platform {

namespace {

// One transfer on the worker thread.
struct Transfer {
    HttpRequestId id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    size_t maxBodyBytes = 0;
    bool tooLarge = false;
    HttpResponse response;

    // libcurl keeps using the header list without copying it, so the list is freed only after the
    // easy handle. A handle added to the multi must be removed from it before this runs.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A body of exactly maxBodyBytes passes: with a limit of 10 and 8 bytes held, a chunk of 2 is
    // kept and one of 3 is refused whole.
    if (t->response.body.size() + n > t->maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    t->response.body.append(data, n);
    return n;
}

std::string trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return std::string(s);
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        t->response.headers.clear();  // a new answer (after a 100 Continue, say)
        return n;
    }
    const size_t colon = line.find(':');
    // Covers the blank line that ends the headers. It still reports n bytes as taken, since any
    // other count makes libcurl abort the transfer.
    if (colon == std::string_view::npos) return n;
    std::string name = trimmed(line.substr(0, colon));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    t->response.headers.emplace_back(std::move(name), trimmed(line.substr(colon + 1)));
    return n;
}

HttpError errorOf(CURLcode code, const Transfer& t) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            return HttpError::Connect;
        case CURLE_FILESIZE_EXCEEDED:
            return HttpError::TooLarge;
        case CURLE_WRITE_ERROR:
            // libcurl reports a write error for any refused chunk, so the flag set by onBody()
            // tells an oversized body from other failures.
            return t.tooLarge ? HttpError::TooLarge : HttpError::Transfer;
        default:
            return HttpError::Transfer;
    }
}

std::unique_ptr<Transfer> startTransfer(CURLM* multi, HttpRequestId id, const HttpRequest& r) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->maxBodyBytes = r.maxBodyBytes;
    t->easy = curl_easy_init();
    // The null handle tells run() to report a failure instead of tracking the transfer.
    if (!t->easy) return t;
    CURL* e = t->easy;
    // The floor keeps the value at 1 ms or more, because libcurl reads a total timeout of 0 as no
    // limit: 2.5 s gives 2500, 0 s gives 1.
    const long timeoutMs = static_cast<long>(std::max(r.timeoutSeconds, 0.001) * 1000.0);
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Stops early when the server announces too large a size; onBody() still counts for bodies of
    // unannounced length or that grow when decoded.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // whatever libcurl can decode
    curl_easy_setopt(e, CURLOPT_USERAGENT, "tarvok");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (r.method == "POST") {
        // The size must be set before the copy, or libcurl would measure the body as a C string
        // and stop at a zero byte. The copy is needed because the job is gone before the transfer
        // ends.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    } else if (r.method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    for (const auto& [name, value] : r.headers)
        t->headerList = curl_slist_append(t->headerList, (name + ": " + value).c_str());
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    curl_multi_add_handle(multi, e);
    return t;
}

}  // namespace

CurlHttpClient::CurlHttpClient(Log& log) : log_(log) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) log_.error("http: libcurl could not start; requests will fail");
}

CurlHttpClient::~CurlHttpClient() {
    {
        // The order matters: the flag is set before the wakeup so the worker sees it, and the join
        // comes before the cleanup because run() uses the multi handle until it returns.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake();
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpClient::wake() {
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

HttpRequestId CurlHttpClient::send(HttpRequest request, Done done) {
    const HttpRequestId id = nextId_++;
    callbacks_.emplace(id, std::move(done));
    if (!multi_) {
        std::lock_guard lock(mutex_);
        // The failure is queued rather than reported here, so the callback still runs inside
        // deliver() and not within send().
        Finished f{id, {}};
        f.response.error = HttpError::Transfer;
        f.response.detail = "libcurl did not start";
        finished_.push_back(std::move(f));
        return id;
    }
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back({id, std::move(request)});
    }
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    wake();
    return id;
}

void CurlHttpClient::cancel(HttpRequestId id) {
    // Erasing the callback is what cancels: a result already queued is then skipped by deliver().
    // The worker is told only so that it can drop the transfer early.
    if (callbacks_.erase(id) == 0) return;
    {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(id);
    }
    wake();
}

void CurlHttpClient::deliver() {
    // The results are swapped out so callbacks run without the lock and may call send() or
    // cancel(), which take it themselves.
    std::deque<Finished> done;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        done.swap(finished_);
    }
    for (Finished& f : done) {
        auto it = callbacks_.find(f.id);
        if (it == callbacks_.end()) continue;  // cancelled
        // Moved out and erased before the call, as a callback that sends again can rehash the map
        // and invalidate the iterator.
        Done callback = std::move(it->second);
        callbacks_.erase(it);
        if (callback) callback(f.response);
    }
}

void CurlHttpClient::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> open;
    for (;;) {
        std::deque<Job> jobs;
        std::vector<HttpRequestId> cancelled;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            jobs.swap(incoming_);
            cancelled.swap(cancelled_);
        }
        for (Job& job : jobs) {
            auto t = startTransfer(multi, job.id, job.request);
            if (!t->easy) {
                t->response.error = HttpError::Transfer;
                t->response.detail = "libcurl could not make a transfer";
                std::lock_guard lock(mutex_);
                finished_.push_back({t->id, std::move(t->response)});
                continue;
            }
            open.emplace(job.id, std::move(t));
        }
        // Handled after the new jobs, so a request sent and cancelled within one round is found
        // here and removed. Ids that have already finished are passed over.
        for (HttpRequestId id : cancelled) {
            auto it = open.find(id);
            if (it == open.end()) continue;
            curl_multi_remove_handle(multi, it->second->easy);
            open.erase(it);
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Copied now because the message is no longer valid once its handle is removed from
            // the multi.
            const CURLcode code = msg->data.result;
            t->response.error = errorOf(code, *t);
            long status = 0;
            // Read on failure too, so a transfer that broke after the status line keeps its
            // status; libcurl gives 0 if none came.
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->response.status = static_cast<int>(status);
            if (code != CURLE_OK) {
                t->response.detail = curl_easy_strerror(code);
                t->response.body.clear();
            }
            curl_multi_remove_handle(multi, t->easy);
            // Taken out first, since erasing the map entry destroys the Transfer that t points to.
            const HttpRequestId id = t->id;
            {
                std::lock_guard lock(mutex_);
                finished_.push_back({id, std::move(t->response)});
            }
            open.erase(id);
        }
        // Sleeps until there is socket activity, a wakeup or at most a second has passed. A wakeup
        // sent before this call is remembered, so work queued in between does not wait.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [id, t] : open)
        curl_multi_remove_handle(multi, t->easy);
}

}  // namespace platform
