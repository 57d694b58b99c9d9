package com.zq.game.test;

import com.zq.game.AdManager;
import com.zq.game.engine.GameEngine;
import com.zq.game.pay.DesktopPaymentService;
import com.zq.game.pay.PaymentService;
import com.zq.game.utils.JavaCallJni;
import com.zq.game.utils.JniUtils;

import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Loads the game's native library into a JVM, starts a headless round and buys a coin pack and
 * each gift through the Java payment service, which reports success from a thread of its own.
 * Usage: BridgeJvmTest LIBRARY RESOURCES WRITABLE [SCREENSHOT]
 */
public final class BridgeJvmTest {
    private static int failures = 0;

    private static void check(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static Map<String, String> state() {
        Map<String, String> m = new HashMap<>();
        for (String part : GameEngine.nativeState().split(" ")) {
            String[] kv = part.split("=", 2);
            m.put(kv[0], kv.length > 1 ? kv[1] : "");
        }
        return m;
    }

    private static long coins() { return Long.parseLong(state().get("coins")); }

    /** Buys, lets the service answer on its thread, then runs frames so the game applies it. */
    private static void buy(DesktopPaymentService service, int type) throws Exception {
        check(GameEngine.nativeBuy(type), "type " + type + " is sold");
        service.settle(5000);
        GameEngine.nativeRunFrames(2);
    }

    /** An order the game issued and the service has not reported (the purchase was declined). */
    private static String unpaidOrder(DesktopPaymentService service) throws Exception {
        service.setApprove(false);
        check(GameEngine.nativeBuy(1), "a coin pack is sold");
        service.settle(5000);
        List<PaymentService.Request> requests = service.requests();
        return requests.get(requests.size() - 1).order;
    }

    /**
     * Reports of payments the game never asked for, or not as it asked for them, change nothing and
     * are logged with the order id cut short; the real one is credited once, however often and from
     * however many threads it comes.
     */
    private static void abusedReports(DesktopPaymentService service, String writable) throws Exception {
        String order = unpaidOrder(service);
        // The real report repeats what the game asked for: the catalogue's pack, whatever it holds.
        List<PaymentService.Request> asked = service.requests();
        int packCoins = asked.get(asked.size() - 1).coins, packPrice = asked.get(asked.size() - 1).price;
        long before = coins();
        long analyticsBefore = Files.size(Paths.get(writable, "analytics.log"));
        String huge = "9".repeat(8_000_000);
        Object[][] abuses = {
            {"an order never issued", "mall_order1", 1000, 1},
            {"a null order", null, 1000, 1},
            {"an empty order", "", 1000, 1},
            {"an 8-million-character order", huge, 1000, 1},
            {"items -3", order, 1000, -3},
            {"item 0", order, 1000, 0},
            {"another item", order, 0, 12},
            {"coins -5000", order, -5000, 1},
            {"coins Integer.MAX_VALUE", order, Integer.MAX_VALUE, 1},
        };
        for (Object[] a : abuses) {
            JavaCallJni.getResultAfterPay((String) a[1], (Integer) a[2], (Integer) a[3], 10);
            GameEngine.nativeRunFrames(2);
            check(coins() == before, "a report with " + a[0] + " changes nothing: " + before + " -> " + coins());
        }
        long grown = Files.size(Paths.get(writable, "analytics.log")) - analyticsBefore;
        check(grown < 16_000, "refused reports reach analytics with their order ids cut: " + grown + " bytes");

        for (int i = 0; i < 3; i++) {
            JavaCallJni.getResultAfterPay(order, packCoins, 1, packPrice);
            GameEngine.nativeRunFrames(2);
        }
        check(coins() == before + packCoins, "the real report, three times, credits once: " + before + " -> " + coins());

        String hammered = unpaidOrder(service);
        Thread[] threads = new Thread[8];
        for (int t = 0; t < threads.length; t++) {
            threads[t] = new Thread(() -> {
                for (int i = 0; i < 500; i++) JavaCallJni.getResultAfterPay(hammered, packCoins, 1, packPrice);
            });
            threads[t].start();
        }
        // No frames meanwhile: the round would spend coins of its own and blur the count.
        for (Thread t : threads) t.join();
        GameEngine.nativeRunFrames(3);
        check(coins() == before + 2 * packCoins,
                "8 threads x 500 reports of one order credit once: " + before + " + " + 2 * packCoins + " -> " + coins());
        String save = new String(Files.readAllBytes(Paths.get(writable, "msg", "msg.json")), StandardCharsets.UTF_8);
        check(save.contains("\"coins\":" + (before + 2 * packCoins)), "the credits are saved");
        service.setApprove(true);
    }

    /**
     * Before the start call nothing may be bought (there is no folder for the order and no resource
     * root for the catalogue, which is read only once), and a start with an absurd screen is refused
     * without spoiling the real one that follows. The later checks of the catalogue's product codes
     * show it was not read too early.
     */
    private static void beforeTheStart(DesktopPaymentService service, String resources, String writable) {
        for (int type : new int[] {1, 10, 13, 99})
            check(!GameEngine.nativeBuy(type), "type " + type + " cannot be bought before the game starts");
        check(service.requests().isEmpty(), "nothing reached MIPay before the start: " + service.requests().size());
        // A report this early only waits in the queue; the order book is not opened for it.
        JavaCallJni.getResultAfterPay("mall_order1", 1000, 1, 10);
        check(!Files.exists(Paths.get(writable, "msg", "orders.json")), "no order was written in the game's folder");
        String home = System.getenv("HOME");
        if (home != null)
            check(!Files.exists(Paths.get(home, ".local", "share", "reefshot", "msg", "orders.json")),
                    "no order was written in the default folder");
        int[][] screens = {{Integer.MAX_VALUE, Integer.MAX_VALUE}, {0, 0}, {-1136, 640}, {1136, 100000}, {16384, 16384}};
        for (int[] s : screens)
            check(!GameEngine.nativeStartHeadless(resources, writable + "/", s[0], s[1]),
                    "a start on a " + s[0] + "x" + s[1] + " screen is refused");
    }

    public static void main(String[] args) throws Exception {
        String library = args[0], resources = args[1], writable = args[2];
        String screenshot = args.length > 3 ? args[3] : "";
        System.setProperty("reefshot.writable", writable);
        DesktopPaymentService service = new DesktopPaymentService();
        PaymentService.install(service);

        GameEngine.load(library);
        beforeTheStart(service, resources, writable);
        check(GameEngine.nativeStartHeadless(resources, writable + "/", 1136, 640), "the game starts headless");
        GameEngine.nativeRunFrames(30);
        check("title".equals(state().get("scene")), "the title scene shows: " + GameEngine.nativeState());
        check(AdManager.requests().contains("CacheAd"), "the title scene caches an advertisement");

        // A coin pack bought while the title scene shows is credited all the same.
        // The record is read from the save file first, so the pack adds to the player's coins.
        buy(service, 1);
        long credited = coins();
        String save = new String(Files.readAllBytes(Paths.get(writable, "msg", "msg.json")), StandardCharsets.UTF_8);
        check(credited >= 1000 && save.contains("\"coins\":" + credited),
                "coin pack credited and saved on the title scene: " + credited);

        GameEngine.nativePressStart();
        for (int i = 0; i < 600 && !"game".equals(state().get("scene")); i++) GameEngine.nativeRunFrames(10);
        check("game".equals(state().get("scene")), "the round starts: " + GameEngine.nativeState());
        check(coins() == credited, "the round starts with the credited coins");
        GameEngine.nativeRunFrames(60);

        long before = coins();
        String rooms = new String(Files.readAllBytes(Paths.get(resources, "configs/datas/RoomModel.txt")),
                StandardCharsets.UTF_8);
        java.util.regex.Matcher passion = java.util.regex.Pattern.compile("\"passion\":\\s*(\\d+)").matcher(rooms);
        long passionCoins = passion.find() ? Long.parseLong(passion.group(1)) : -1;
        buy(service, 11);
        check(coins() == before - passionCoins, "passion mode takes room 1's " + passionCoins + " coins: " + before
                + " -> " + coins());
        buy(service, 13);
        for (int i = 0; i < 400 && !"1".equals(state().get("super")); i++) GameEngine.nativeRunFrames(1);
        check("1".equals(state().get("super")), "energy gift arms the super cannon: " + GameEngine.nativeState());
        buy(service, 14);
        check(Double.parseDouble(state().get("collect")) >= 120, "fish summon brings the formation: " + GameEngine.nativeState());
        before = coins();
        buy(service, 12);
        buy(service, 10);
        // The bridge credits nothing for gifts; what the bomb's catches and the completed tasks pay
        // comes on top, so the coins may only rise.
        check(coins() >= before, "screen bomb and task gift take no coins: " + before + " -> " + coins());
        GameEngine.nativeRunFrames(30);

        // A declined payment reports nothing and changes nothing.
        service.setApprove(false);
        before = coins();
        buy(service, 1);
        GameEngine.nativeRunFrames(5);
        check(coins() == before, "a declined coin pack credits nothing");

        List<PaymentService.Request> requests = service.requests();
        check(requests.size() == 7, "seven purchases reached MIPay: " + requests.size());
        String catalogue = new String(Files.readAllBytes(Paths.get(resources, "configs/products.json")),
                StandardCharsets.UTF_8);
        // The coin pack's price and size are the catalogue's to set.
        java.util.regex.Matcher pack = java.util.regex.Pattern
                .compile("\"coinPack\":\\s*\\{[^}]*\"price\":\\s*(\\d+),\\s*\"coins\":\\s*(\\d+)").matcher(catalogue);
        check(pack.find(), "the catalogue has a coin pack");
        int packPrice = Integer.parseInt(pack.group(1)), packCoins = Integer.parseInt(pack.group(2));
        Map<Integer, Integer> prices = Map.of(1, packPrice, 10, 2, 11, 6, 12, 8, 13, 2, 14, 2);
        for (PaymentService.Request r : requests) {
            check(prices.get(r.item) == r.price && r.order.startsWith("mall_order")
                    && r.coins == (r.item == 1 ? packCoins : 0), "request " + r);
            if (r.item >= 10)
                check(r.productCode.matches("[0-9]{8}") && catalogue.contains("\"" + r.productCode + "\""),
                        "type " + r.item + " carries its product code from the catalogue");
        }
        for (String thread : service.reportThreads())
            check(!thread.equals(Thread.currentThread().getName()), "success reported from thread " + thread);
        check(service.reported().size() == 6, "six purchases reported paid");

        check(JavaCallJni.getGameChannel().length() == 0, "the channel is an empty string");
        JavaCallJni.LoginOwnServer("a", "b", "", null);
        JavaCallJni.handleOnWindowFocusChanged(false);
        JavaCallJni.handleOnWindowFocusChanged(true);
        GameEngine.nativeRunFrames(2);

        String analytics = new String(Files.readAllBytes(Paths.get(writable, "analytics.log")), StandardCharsets.UTF_8);
        check(analytics.split("\"event\":\"chargeSuccess\"", -1).length - 1 == 6, "six charge successes reported");
        check(analytics.contains("\"accountId\":\"" + JniUtils.androidGetHardwareNum() + "\""),
                "the round's account is the Java side's hardware number");

        abusedReports(service, writable);

        if (!screenshot.isEmpty()) check(GameEngine.nativeSaveScreenshot(screenshot), "screenshot " + screenshot);
        JavaCallJni.CancelUpdateVersion();
        check(GameEngine.nativeRunFrames(5) <= 1, "cancelling the update ends the main loop");
        service.shutdown();
        System.out.println(failures == 0 ? "jvm bridge test: passed" : "jvm bridge test: " + failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
