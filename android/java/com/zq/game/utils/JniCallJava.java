package com.zq.game.utils;

import com.zq.game.pay.PaymentService;

/** What the game's native side calls to start a purchase. */
public final class JniCallJava {
    private JniCallJava() {}

    /**
     * Hands a purchase to the payment service. On success the service calls
     * {@link JavaCallJni#getResultAfterPay} once, from whatever thread it runs on; on failure or
     * cancellation it calls nothing.
     */
    public static void MIPay(int price, int item, int coins, String order, String productCode, String description) {
        PaymentService.current().pay(new PaymentService.Request(price, item, coins, order, productCode, description));
    }
}
