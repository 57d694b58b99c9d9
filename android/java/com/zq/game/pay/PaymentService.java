package com.zq.game.pay;

/** The payment service behind the game's purchases. */
public abstract class PaymentService {
    /** One purchase as the game asks for it. */
    public static final class Request {
        public final int price;
        public final int item;
        public final int coins;
        public final String order;
        public final String productCode;
        public final String description;

        public Request(int price, int item, int coins, String order, String productCode, String description) {
            this.price = price;
            this.item = item;
            this.coins = coins;
            this.order = order;
            this.productCode = productCode;
            this.description = description;
        }

        @Override
        public String toString() {
            return order + " item " + item + " price " + price + " coins " + coins + " code " + productCode
                    + " \"" + description + "\"";
        }
    }

    private static volatile PaymentService current = new DesktopPaymentService();

    public static PaymentService current() { return current; }

    public static void install(PaymentService service) { current = service; }

    /** Starts the payment; must not block the game's thread. */
    public abstract void pay(Request request);
}
