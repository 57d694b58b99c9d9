package com.zq.game.pay;

import com.zq.game.utils.JavaCallJni;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.TimeUnit;

/**
 * A payment service for desktops and tests: nothing is charged. Each purchase is approved or
 * declined by the current policy on a thread of the service's own, as a real service answers
 * from its own thread; an approved one is reported to the game once.
 */
public final class DesktopPaymentService extends PaymentService {
    private final ExecutorService worker = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, "desktop-payment");
        t.setDaemon(true);
        return t;
    });
    private volatile boolean approve = true;
    private final List<Request> requests = new ArrayList<>();
    private final List<Request> reported = new ArrayList<>();
    private final List<String> reportThreads = new ArrayList<>();

    public void setApprove(boolean approve) { this.approve = approve; }

    @Override
    public void pay(Request request) {
        synchronized (this) {
            requests.add(request);
        }
        worker.execute(() -> {
            if (!approve) {
                System.out.println("payment: declined " + request);
                return;
            }
            System.out.println("payment: approved (test, no money charged) " + request);
            JavaCallJni.getResultAfterPay(request.order, request.coins, request.item, request.price);
            synchronized (this) {
                reported.add(request);
                reportThreads.add(Thread.currentThread().getName());
                notifyAll();
            }
        });
    }

    public synchronized List<Request> requests() { return new ArrayList<>(requests); }

    public synchronized List<Request> reported() { return new ArrayList<>(reported); }

    public synchronized List<String> reportThreads() { return new ArrayList<>(reportThreads); }

    /** Waits until every request so far has been answered (the worker runs them in order). */
    public void settle(long millis) throws Exception {
        worker.submit(() -> {}).get(millis, TimeUnit.MILLISECONDS);
    }

    public void shutdown() throws InterruptedException {
        worker.shutdown();
        worker.awaitTermination(5, TimeUnit.SECONDS);
    }
}
