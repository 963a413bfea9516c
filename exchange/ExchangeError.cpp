#include "ExchangeError.h"

#include <utility>

EExchangeError::EExchangeError(const QString &message, TFileFault fault)
    : std::runtime_error(message.toStdString())
    , FFault(std::move(fault))
{ }
